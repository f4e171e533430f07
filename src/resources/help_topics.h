/* Help topic numbers of the library's dialogs: what each dialog's Help button
   (control 9) passes to MyHelp, and what CORDEX keeps its help texts under.
   Plain defines, so that templates and the resource compiler can read them. */
#ifndef KWIL_HELP_TOPICS_H
#define KWIL_HELP_TOPICS_H

#define HELP_TOPIC_HOST_INFO 100
#define HELP_TOPIC_COMMAND_BUILDER 110
#define HELP_TOPIC_HISTORY_CHART 200
#define HELP_TOPIC_MONITOR_SETUP 210
#define HELP_TOPIC_FILTER_SETUP 270
#define HELP_TOPIC_SYSTEM_HISTORY 280
#define HELP_TOPIC_REQUEST_MONITOR 700

#endif
