/*
 * Keeps the help texts as a constant table, one row per dialog topic with both languages side by
 * side, and picks one title and body by topic number and language. ShowTopic in help_window.cpp
 * does the lookup on the help thread, puts "Help - " or "Aide - " before the title, and converts
 * both texts from UTF-8 for the window. Nothing here is allocated or changed at run time, so
 * lookups need no lock and the pointers handed out stay good while the module is loaded.
 */
#include "help_texts.h"

#include "resources/help_topics.h"

namespace {
// One row of the table. fallback_texts.cpp has an Entry of a different shape; the unnamed
// namespace around each keeps the two types apart, so neither may move out of it under the same
// name.
struct Entry {
    unsigned topic;
    // The rows are filled by position, so the English pair must come first. Swapping the two pairs
    // still compiles, since both have the same type, and would show each user the other language.
    HelpTopic english;
    // Needed in every row: a row that left it out would compile with a null title and body, and
    // FindHelpTopic would still hand that pair out for language 2, because it does not fall back
    // to English for a single row.
    HelpTopic french;
};

// Neighbouring literals join into one string, so only a comma ends a text. Without the comma after
// a title, title and body would merge and the body pointer would be null. A piece without "\r\n"
// at its end runs on into the next one, and the edit control wraps the long line; "\r\n\r\n"
// leaves a blank line. The accented letters must reach the program as UTF-8 bytes, because
// SetTextUtf8 decodes them with CP_UTF8. Limits quoted in the wording, such as 0 to 32 seconds,
// are plain text, so a changed limit has to be edited in both languages.
const Entry kTopics[] = {
    {HELP_TOPIC_REQUEST_MONITOR,
     {"Request Monitor",
      "Says what the host's monitor is to report.\r\n\r\n"
      "All Applications: every application.\r\n"
      "System Variable: the applications that the host's system variable names.\r\n"
      "By Application Name: one application, by its name (up to 12 characters).\r\n"
      "By Group Name: one group of applications, by its name (up to 32 characters).\r\n"
      "Filters Active: the monitor applies your monitor filters.\r\n"
      "Include Planned Status's?: Yes, No, or Use System Variable.\r\n"
      "Include No Status's?: whether tasks without a status are shown.\r\n"
      "Term Range: Today, Yesterday, or the number of Hours to look back.\r\n\r\n"
      "OK keeps the new request, Cancel leaves the last one unchanged."},
     {"Demande Moniteur",
      "Indique ce que le moniteur de l'hôte doit montrer.\r\n\r\n"
      "Toutes applications : toutes les applications.\r\n"
      "Variable système : les applications que nomme la variable système de l'hôte.\r\n"
      "Par nom d'application : une application, par son nom (12 caractères au plus).\r\n"
      "Par nom de groupe : un groupe d'applications, par son nom (32 caractères au plus).\r\n"
      "Filtres Actifs : le moniteur applique vos filtres de moniteur.\r\n"
      "Statut planifié ? : Oui, Non, ou Utiliser Variable Sys.\r\n"
      "Pas de statut : montrer ou non les tâches sans statut.\r\n"
      "Term. Range : Aujourd'hui, Hier, ou le nombre d'heures à couvrir.\r\n\r\n"
      "OK garde la nouvelle demande, Annuler laisse la précédente."}},
    {HELP_TOPIC_HOST_INFO,
     {"Host information",
      "Shows what Visual ORVA knows about its connection and the host server; "
      "nothing can be changed here.\r\n\r\n"
      "Connection: the terminal emulator (GLINK or AFFINITY) and the DDE topic, "
      "or that there is no connection.\r\n"
      "Host: its version, its date format, whether the ORVA executive is running, "
      "the database in use (production or test), its system date and time.\r\n"
      "Filters: the names of the monitor filters and task filters in use.\r\n\r\n"
      "OK closes the window."},
     {"Informations sur l'hôte",
      "Montre ce que Visual ORVA sait de sa connexion et du serveur hôte ; "
      "rien ne peut être modifié ici.\r\n\r\n"
      "Connexion : l'émulateur de terminal (GLINK ou AFFINITY) et le sujet DDE, "
      "ou l'absence de connexion.\r\n"
      "Hôte : sa version, son format de date, si l'exécutif ORVA fonctionne, "
      "la base de données utilisée (production ou test), sa date et son heure système.\r\n"
      "Filtres : les noms des filtres de moniteur et des filtres de tâches utilisés.\r\n\r\n"
      "OK ferme la fenêtre."}},
    {HELP_TOPIC_SYSTEM_HISTORY,
     {"System history",
      "Asks the host for the runs of a period.\r\n\r\n"
      "Application name: the application whose runs are listed; leave it blank for the whole system.\r\n"
      "Starting / Ending date and time: the period; dates as year-month-day, times as hours:minutes.\r\n"
      "Make Current: the ending date and time become today and now.\r\n\r\n"
      "With a version 1.1 host:\r\n"
      "Send text file containing task names: a file of task names instead of an application "
      "(Browse chooses it, Edit opens it in the text editor).\r\n"
      "History type: Last Run, or Average over 2 to 99 runs.\r\n\r\n"
      "Your entries are remembered for the next request."},
     {"Histoire du système",
      "Demande à l'hôte les exécutions d'une période.\r\n\r\n"
      "Nom de l'application : l'application dont les exécutions sont listées ; "
      "laissez-le vide pour tout le système.\r\n"
      "Date et heure de départ / de fin : la période ; dates en année-mois-jour, heures en heures:minutes.\r\n"
      "Emploi la date d'aujourd'hui : la date et l'heure de fin deviennent aujourd'hui et maintenant.\r\n\r\n"
      "Avec un hôte de version 1.1 :\r\n"
      "Envoyer le fichier de texte avec les noms des tâches : un fichier de noms de tâches au lieu "
      "d'une application (Rechercher le choisit, Editer l'ouvre dans l'éditeur de texte).\r\n"
      "Sorte d'histoire : Dernier Fois, ou Moyenne sur 2 à 99 exécutions.\r\n\r\n"
      "Vos choix sont repris à la demande suivante."}},
    {HELP_TOPIC_COMMAND_BUILDER,
     {"Command builder",
      "Helps you write one host command without knowing its syntax.\r\n\r\n"
      "Choose the operation in the list. Instructions says what to type in the field "
      "above the list: a task or event name, an application name, an error number, "
      "or nothing at all.\r\n\r\n"
      "OK builds the command in the command words of the current language; "
      "a command that requires a parameter is refused without one."},
     {"Commandes",
      "Vous aide à écrire une commande de l'hôte sans en connaître la syntaxe.\r\n\r\n"
      "Choisissez l'opération dans la liste. La description dit quoi taper dans le champ "
      "au-dessus de la liste : un nom de tâche ou d'événement, un nom d'application, "
      "un numéro d'erreur, ou rien.\r\n\r\n"
      "OK construit la commande avec les mots de commande de la langue choisie ; "
      "une commande qui demande un paramètre est refusée sans lui."}},
    {HELP_TOPIC_MONITOR_SETUP,
     {"Monitor setup",
      "Sets how the monitor looks.\r\n\r\n"
      "Single List: every status in one list; Include Titles and Auto Center apply to it.\r\n"
      "Seperate Windows: one window per status.\r\n"
      "Font: the monitor's font.\r\n"
      "Seconds to pause between updates: 0 to 32; 0 means no update.\r\n"
      "Single List Colors: click a status to choose its background colour, "
      "and the <- beside it to choose its text colour.\r\n\r\n"
      "OK keeps the changes, Cancel drops them."},
     {"Configuration du Moniteur",
      "Règle l'aspect du moniteur.\r\n\r\n"
      "Une seule liste : tous les statuts dans une liste ; Inclure Titres et le centrage "
      "automatique s'y appliquent.\r\n"
      "Fenêtres séparées : une fenêtre par statut.\r\n"
      "Police : la police du moniteur.\r\n"
      "Secondes de pause entre les mises à jour : 0 à 32 ; 0 veut dire aucune mise à jour.\r\n"
      "Couleurs : cliquez un statut pour choisir sa couleur de fond, "
      "et le <- à côté pour choisir la couleur de son texte.\r\n\r\n"
      "OK garde les changements, Annuler les abandonne."}},
    {HELP_TOPIC_HISTORY_CHART,
     {"History chart settings",
      "Sets the defaults for histories.\r\n\r\n"
      "Chart: the times it includes (Lag, Run, IO, CPU Time), its type (Normal, "
      "24 hour scale, or Time Scale Using Schedule Date), the maximum number of divisions "
      "(0 to 100), whether values are shown and bars Stacked.\r\n"
      "List: the columns the history list shows, the column it is sorted by, "
      "and the order (ascending or descending).\r\n\r\n"
      "OK keeps the settings, Cancel drops them."},
     {"Paramètres des graphiques d'histoire",
      "Règle les valeurs par défaut des histoires.\r\n\r\n"
      "Graphique : les temps inclus (retard, exécution, E/S, UC), son type (normal, "
      "échelle de 24 heures, ou échelle de temps par date prévue), le nombre maximal de "
      "divisions (0 à 100), l'affichage des valeurs et les barres empilées.\r\n"
      "Liste : les colonnes montrées, la colonne de tri et l'ordre (croissant ou décroissant).\r\n\r\n"
      "OK garde les réglages, Annuler les abandonne."}},
    {HELP_TOPIC_FILTER_SETUP,
     {"Filter setup",
      "Edits your monitor filters and task filters: at most ten names each, "
      "up to 16 characters, upper case, without blanks.\r\n\r\n"
      "To add a name, type it in the field of its list and press OK (or Enter); "
      "the dialog stays open. Double-click a name to delete it.\r\n"
      "Use these filters when building: Task Lists, Event Lists, System Histories.\r\n\r\n"
      "OK with both fields empty saves both lists and closes; Cancel drops the changes."},
     {"Définir les filtres",
      "Modifie vos filtres de moniteur et de tâches : dix noms au plus chacun, "
      "16 caractères au plus, en majuscules, sans blanc.\r\n\r\n"
      "Pour ajouter un nom, tapez-le dans le champ de sa liste et appuyez sur OK (ou Entrée) ; "
      "la boîte reste ouverte. Double-cliquez un nom pour le supprimer.\r\n"
      "Utiliser ces filtres pour : listes de tâches, listes d'événements, histoires du système.\r\n\r\n"
      "OK avec les deux champs vides enregistre les deux listes et ferme ; "
      "Annuler abandonne les changements."}},
};
} // namespace

// For topic 700 and language 2 the result is the pair titled "Demande Moniteur", which ShowTopic
// turns into the caption "Aide - Demande Moniteur"; language 3 gives "Request Monitor". ShowTopic
// makes its own test for language 2 to choose the prefix, so a further language has to be added in
// both places, or the prefix and the text would disagree.
const HelpTopic* FindHelpTopic(unsigned topic, int language)
{
    // The first row with the number wins, so a second row for the same topic would never be
    // reached. Row order has no other effect, and a new topic can go anywhere in the table.
    for (const Entry& e : kTopics)
        if (e.topic == topic)
            return language == 2 ? &e.french : &e.english;
    // Null is an ordinary answer, not a failure: ShowTopic still opens the window, with the
    // general title and a line such as "No help for topic 999". MyHelp then returns 1 as for a
    // known topic, so its result does not tell whether a row exists.
    return nullptr;
}
