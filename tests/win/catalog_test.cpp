// The string catalog as the client reads it: English ids, French twins at
// id + 10000, loaded through MyLoadString in the current language.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "kwil.h"

namespace {

// Checks the catalog in two ways: chosen ids against exact texts, and whole id ranges against
// rules that must hold throughout. Load switches the language (1 is English, 2 is French) and
// reads through MyLoadString, while kEnglishIds says which ids must exist. Placeholders extracts
// the format fields, so that twins can be compared and the template test can pick a fitting
// argument. ExpectedMessage is a small formatter of its own, against which GetTemplateMessage is
// checked. The language stays set between calls, so TearDown puts it back to English for the next
// test.
const int kFrench = 10000;

// Every id of the English catalog, as inclusive ranges.
const struct { int first, last; } kEnglishIds[] = {
    {2, 4}, {20, 21}, {300, 323}, {327, 357}, {362, 370}, {373, 377}, {379, 392},
    {404, 407}, {410, 424}, {510, 520}, {522, 524}, {540, 544}, {550, 575},
    {600, 610}, {700, 709}, {711, 715}, {810, 814}, {1000, 1018}, {1150, 1152},
    {1154, 1161}, {1412, 1425}, {1427, 1448}, {1462, 1484}, {1492, 1500},
    {2000, 2002}, {2004, 2006}, {2100, 2104}, {2110, 2116}, {2118, 2136},
    {2140, 2166}, {2200, 2223}, {2299, 2304}, {2306, 2309}, {2315, 2319},
    {2400, 2420}, {2700, 2711}, {4000, 4004}, {4006, 4046}, {4048, 4090},
    {4500, 4545}, {7000, 7004}, {7008, 7010}, {7012, 7038}, {7040, 7044},
    {8051, 8081},
};

bool InEnglishCatalog(int id)
{
    // Both ends belong to the range. Id 1426 is above {1412, 1425} and below {1427, 1448}, so it
    // is not in the catalog.
    for (const auto& range : kEnglishIds)
        if (id >= range.first && id <= range.last)
            return true;
    return false;
}

class Catalog : public ::testing::Test {
protected:
    // This runs even when a fatal assertion ends a test early, so French cannot leak into the next
    // one.
    void TearDown() override { SetLanguage(1); }

    // The whole text of an English id in a language; "loaded" says whether
    // it has one. The result must agree with the terminated text.
    static std::string Load(int language, int id, bool* loaded = nullptr)
    {
        // The language stays switched after the call, so a direct MyLoadString or
        // GetTemplateMessage that follows uses it too.
        SetLanguage(language);
        char buf[512];
        // The filler makes a missing or misplaced terminator visible: strlen would then disagree
        // with the returned length.
        std::memset(buf, 'x', sizeof buf);
        int n = MyLoadString(id, buf, sizeof buf);
        if (loaded)
            *loaded = n > 0;
        // A missing id gives an empty string, the same as an empty text, so callers that care
        // about the difference pass loaded.
        if (n <= 0)
            return std::string();
        EXPECT_EQ(std::strlen(buf), static_cast<size_t>(n)) << "id " << id;
        return std::string(buf, n);
    }
};

// The wsprintf placeholders of a text, in order ("%%" is not one).
std::vector<std::string> Placeholders(const std::string& text)
{
    std::vector<std::string> placeholders;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '%') {
            // Skips the second percent sign as well, or it would be taken for the start of a
            // placeholder.
            ++i;
            continue;
        }
        // From here j passes flags, then width and precision, then one size letter, and stops on
        // the type letter. "NC%-35s%06d" gives "%-35s" and "%06d".
        size_t j = i + 1;
        while (j < text.size() && std::strchr("-#0 +", text[j]))
            ++j;
        while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.'))
            ++j;
        if (j < text.size() && (text[j] == 'l' || text[j] == 'h'))
            ++j;
        placeholders.push_back(text.substr(i, j - i + 1));
        // Leaves i on the type letter, and the loop's own increment moves past it.
        i = j;
    }
    return placeholders;
}

TEST_F(Catalog, StatusTextAndGapInBothLanguages)
{
    EXPECT_EQ(Load(1, 300), "READY");
    EXPECT_EQ(Load(2, 300), "Pr\xEAt");

    // 1426 would be file error 14, which has no reason text.
    bool loaded = true;
    Load(1, 1426, &loaded);
    EXPECT_FALSE(loaded);
    loaded = true;
    Load(2, 1426, &loaded);
    EXPECT_FALSE(loaded);
    // The ids on either side of the gap still have their own texts, so the gap has not shifted the
    // numbering.
    EXPECT_EQ(Load(1, 1425), "Invalid data");
    EXPECT_EQ(Load(1, 1427), "Invalid drive");
}

TEST_F(Catalog, TwoLineLabelsKeepTheirLoneCarriageReturn)
{
    for (int id = 2154; id <= 2162; ++id) {
        for (int language : {1, 2}) {
            std::string text = Load(language, id);
            size_t cr = text.find('\r');
            ASSERT_NE(cr, std::string::npos) << id << " language " << language;
            EXPECT_GT(cr, 0u) << id;
            // With the two checks around it, this means two non-empty lines parted by exactly one
            // carriage return. In "TRUE\rFALSE" it is at 4, and the last index is 9.
            EXPECT_LT(cr, text.size() - 1) << id;
            EXPECT_EQ(text.find('\r', cr + 1), std::string::npos) << id;
            EXPECT_EQ(text.find('\n'), std::string::npos) << id;
        }
    }
}

TEST_F(Catalog, TextsWithEscapesLoadByteForByte)
{
    // The expected bytes are Windows-1252. Some literals are split after an escape because a hex
    // escape takes in as many hex digits as follow: in "CR\xC9" "ER" the E would otherwise become
    // part of the number.
    const struct { int id; const char* english; const char* french; } cases[] = {
        {2, "UNABLE TO CREATE ANOTHER WINDOW ... \nPLEASE CLOSE SOME WINDOWS",
            "IMPOSSIBLE DE CR\xC9" "ER UNE AUTRE FEN\xCATRE ... \nVEUILLEZ FERMER DES FEN\xCATRES"},
        {608, "Holidays are only valid if\r\nusing \"Work\" calendar \"All\" and \"specific day\"\r\n"
              "Example: \"WORK/ALL/MON\"",
              "Les jours f\xE9ri\xE9s ne sont valides qu'avec\r\nle calendrier \"Work\", \"All\" et un \"jour pr\xE9"
              "cis\"\r\nExemple : \"WORK/ALL/MON\""},
        {2154, "TRUE\rFALSE", "VRAI\rFAUX"},
        {2299, "No additional information is needed for this command\rJust click OK",
               "Cette commande ne demande rien de plus\rCliquez simplement sur OK"},
        {419, "Add task\r\n%s\r\n", "Ajouter la t\xE2" "che\r\n%s\r\n"},
        {1016, "Check existence of ", "V\xE9rification de l'existence de "},
        {2200, " VIEW a task or event network", " Voir le r\xE9seau d'une t\xE2" "che ou d'un \xE9v\xE9nement"},
        {4056, " Waiting: %s", " En attente : %s"},
        {1161, "NC%-35s%06d", "NC%-35s%06d"},
        {4057, "%c%02d/%02d/%04d  %d:%02d %s", "%c%02d/%02d/%04d  %d:%02d"},
        {1412, "Unknown", "Inconnue"},
        {1414, "File not found", "Fichier introuvable"},
        {1500, "Net write fault", "Erreur d'\xE9" "criture r\xE9seau"},
        {2153, "#", "N\xB0"},
        {4015, "Terminate ORVA Executive\r\nAre You Sure?", "Arr\xEAter l'ex\xE9" "cutif ORVA\r\n\xCAtes-vous s\xFBr ?"},
        {4042, "Copyright \xA9 1994-1996 Visual ORVA Group", "Copyright \xA9 1994-1996 Groupe Visual ORVA"},
        {4045, "About Visual Orva", "\xC0 propos de Visual Orva"},
        {352, "Cannot connect to emulator via DDE...make sure emulator is running\r\n"
              "and check topic name in general setup->SETUP DDE.",
              "Connexion \xE0 l'\xE9mulateur par DDE impossible...v\xE9rifiez que l'\xE9mulateur est lanc\xE9\r\n"
              "et contr\xF4lez le nom de rubrique dans Configuration g\xE9n\xE9rale->CONFIGURER DDE."},
        {2419, "ERROR %s", "ERREUR %s"},
        {4504, "DELETE-EVENT", "SUPPRIMER-EVENEMENT"},
        // French words that the dialogs and windows showing them fix
        {2202, "DELETE a task", "Supprimer une t\xE2" "che"},
        {2223, "This command requires a parameter", "Cette commande n\xE9" "cessite un param\xE8tre"},
        {4070, "No Filters", "Pas de filtres"},
        {4010, "Transmit Q", "Transmettre Q"},
        {4013, "Update results", "Mise \xE0 jour des r\xE9sultats"},
        {4079, "TERMINATED", "Termin\xE9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Load(1, c.id), c.english) << "id " << c.id;
        EXPECT_EQ(Load(2, c.id), c.french) << "id " << (c.id + kFrench);
    }
}

// Every English text has a French twin that takes the same arguments in the
// same order, and the French catalog holds nothing else.
TEST_F(Catalog, EveryEntryHasTwinWithSamePlaceholders)
{
    // The loop covers ids outside the table as well, so a text that the table does not list fails
    // just like a listed one that is missing.
    for (int id = 0; id < kFrench; ++id) {
        bool english = false, french = false;
        std::string en = Load(1, id, &english);
        std::string fr = Load(2, id, &french);
        EXPECT_EQ(english, InEnglishCatalog(id)) << "id " << id;
        EXPECT_EQ(french, english) << "id " << id << " against " << (id + kFrench);
        if (!english || !french)
            continue;
        std::vector<std::string> want = Placeholders(en);
        // The English text has seven placeholders and the last is the %s for that word. Without it
        // six are left, which the French text must match.
        if (id == 4057) // the French date and time has no AM/PM word
            want.pop_back();
        // The order matters as much as the kinds, because arguments are matched to placeholders by
        // position.
        EXPECT_EQ(Placeholders(fr), want) << "id " << id << ": \"" << en << "\" / \"" << fr << "\"";
    }
}

// The catalog is written in UTF-8 but read as Windows-1252: a character that
// code page lacks would load as '?' without any error.
TEST_F(Catalog, EveryTextFitsWindows1252)
{
    // GetModuleHandleA only finds a module that is already loaded, and it does not add a
    // reference, so there is nothing to free.
    HMODULE kwil = GetModuleHandleA("KWIL.DLL");
    ASSERT_NE(kwil, nullptr);
    int texts = 0;
    for (int id = 0; id < 2 * kFrench; ++id) {
        const WCHAR* text = nullptr;
        // With a buffer size of 0, LoadStringW stores a pointer to the text inside the resource
        // instead of copying it. That text need not end in a null, so n has to go along to the
        // conversion.
        int n = LoadStringW(kwil, id, reinterpret_cast<LPWSTR>(&text), 0);
        if (n <= 0)
            continue;
        ++texts;
        char out[512];
        BOOL lost = FALSE;
        // The flag forbids replacing a character by a similar one, so a character without an exact
        // match sets lost. Each character takes one byte in this code page, hence m must equal n.
        int m = WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, text, n, out, sizeof out, nullptr, &lost);
        EXPECT_EQ(m, n) << "id " << id;
        EXPECT_FALSE(lost) << "id " << id << " has a character outside Windows-1252";
    }
    // Without this the test would pass if the loop found no text at all.
    EXPECT_GT(texts, 0);
}

TEST_F(Catalog, TemplateMessageInBothLanguages)
{
    char out[128];
    // No SetLanguage comes before this, so the check relies on English being current, as TearDown
    // leaves it.
    EXPECT_EQ(GetTemplateMessage(nullptr, 4046, 3, out), 1);
    EXPECT_STREQ(out, "Print Aborted on copy 3");
    SetLanguage(2);
    EXPECT_EQ(GetTemplateMessage(nullptr, 4046, 3, out), 1);
    EXPECT_STREQ(out, "Impression annul\xE9" "e \xE0 la copie 3");
}

// What a template must give with one argument: the argument in the first
// placeholder, and in every later one 0, a blank or empty text by its kind,
// with the placeholder's width and padding. Knows the forms the catalog uses
// (flags '-' and '0', a width, types s d u x c) and fails on any other.
std::string ExpectedMessage(const std::string& format, const char* text, int number, char letter)
{
    std::string out;
    // Only the first placeholder gets the caller's argument. Later ones get 0, a blank or an empty
    // text.
    bool first = true;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool left = false, zero = false;
        // Flags are read before the width, so in "%06d" the 0 sets zero and the 6 becomes the
        // width.
        for (; j < format.size() && (format[j] == '-' || format[j] == '0'); ++j)
            (format[j] == '-' ? left : zero) = true;
        int width = 0;
        for (; j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])); ++j)
            width = width * 10 + (format[j] - '0');
        std::string field;
        char type = j < format.size() ? format[j] : '\0';
        switch (type) {
        case 's': field = first ? text : ""; break;
        case 'd': case 'u': field = std::to_string(first ? number : 0); break;
        // "2a" is 42 in hex, the number the test below passes for this type, so the two must
        // change together.
        case 'x': field = first ? "2a" : "0"; break;
        case 'c': field = std::string(1, first ? letter : ' '); break;
        default:
            // A precision or a size letter ends up here as well, since neither is parsed above.
            ADD_FAILURE() << "placeholder form not known to the test in \"" << format << "\"";
            return std::string();
        }
        if (static_cast<int>(field.size()) < width) {
            // Zeros pad only right-aligned numbers: 0 in "%06d" becomes "000000". Texts and
            // characters get blanks, so "ARG" in "%-35s" is followed by 32 of them.
            std::string pad(width - field.size(), zero && !left && type != 's' && type != 'c' ? '0' : ' ');
            field = left ? field + pad : pad + field;
        }
        out += field;
        first = false;
        i = j;
    }
    return out;
}

TEST_F(Catalog, EveryTemplateFormatsWithOneArgumentAndDefinedRest)
{
    int templates = 0;
    for (const auto& range : kEnglishIds) {
        for (int id = range.first; id <= range.last; ++id) {
            for (int language : {1, 2}) {
                SetLanguage(language);
                char format[80];
                // Size 0 means the default cut of 78 characters, which together with the
                // terminator fits into this buffer.
                if (MyLoadString(id, format, 0) <= 0)
                    continue;
                std::vector<std::string> placeholders = Placeholders(format);
                if (placeholders.empty())
                    continue;
                ++templates;
                // The one argument, of the kind the first placeholder reads.
                const char type = placeholders[0].back();
                // A text goes in as its address in a DWORD, which holds a pointer only in a 32-bit
                // build. The values must be the same ones given to ExpectedMessage below.
                DWORD argument = type == 's' ? reinterpret_cast<DWORD>("ARG")
                               : type == 'c' ? 'Q'
                               : type == 'x' ? 42 : 7;
                char out[1100];
                std::memset(out, '#', sizeof out);
                ASSERT_EQ(GetTemplateMessage(nullptr, id, argument, out), 1) << id << " language " << language;
                std::string expected = ExpectedMessage(format, "ARG", 7, 'Q');
                EXPECT_EQ(std::string(out), expected) << id << " language " << language;
                // The terminator is at expected.size(), so the byte after it must still hold the
                // filler.
                EXPECT_EQ(out[expected.size() + 1], '#') << id << ": written past the message";
            }
        }
    }
    // The loop ends on French, and the texts below are English.
    SetLanguage(1);
    // Those that read past the one argument before: two texts, three
    // numbers, a row of date fields.
    char out[200];
    ASSERT_EQ(GetTemplateMessage(nullptr, 605, reinterpret_cast<DWORD>("X.EL"), out), 1);
    EXPECT_STREQ(out, "CANNOT OPEN X.EL FOR WRITING REASON: ");
    ASSERT_EQ(GetTemplateMessage(nullptr, 4009, 3, out), 1);
    EXPECT_STREQ(out, "TRANSACTION [ 3 of 0] logged at ");
    ASSERT_EQ(GetTemplateMessage(nullptr, 4057, '*', out), 1);
    // The star fills %c and the date and time numbers become 0 at their own widths. The final %s
    // is empty, which leaves the blank before it at the end.
    EXPECT_STREQ(out, "*00/00/0000  0:00 ");
    ASSERT_EQ(GetTemplateMessage(nullptr, 1161, reinterpret_cast<DWORD>("PAY"), out), 1);
    // "PAY" is filled up to 35 characters with 32 blanks, then the second placeholder gives six
    // zeros.
    EXPECT_EQ(std::string(out), "NCPAY" + std::string(32, ' ') + "000000");
    // Templates are counted once per language. The limit catches a run in which most ids were
    // skipped and hardly anything was compared.
    EXPECT_GT(templates, 100);
}

TEST_F(Catalog, DefaultSizeCutsLongTextAt78)
{
    for (int language : {1, 2}) {
        std::string whole = Load(language, 352);
        // The text must be longer than the limit in both languages, or there would be no cut to
        // see.
        ASSERT_GT(whole.size(), 78u);
        // Zero and a negative size both stand for the default.
        for (int size : {0, -1}) {
            char buf[200];
            std::memset(buf, 'x', sizeof buf);
            EXPECT_EQ(MyLoadString(352, buf, size), 78) << "size " << size;
            EXPECT_EQ(std::string(buf), whole.substr(0, 78));
            // The text fills 0 to 77 and the terminator is at 78, so 79 is the first byte that
            // must stay untouched.
            EXPECT_EQ(buf[79], 'x');
        }
    }
}

} // namespace
