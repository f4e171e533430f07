/* Control ids of the command builder, shared by both templates and the
   dialog procedure (plain defines: the resource compiler reads them). */
#ifndef COMMAND_BUILDER_IDS_H
#define COMMAND_BUILDER_IDS_H

#define IDC_KOJ_LIST         900 /* the operations, sorted; item data: list id */
#define IDC_KOJ_PROMPT       901 /* what to type */
#define IDC_KOJ_PARAMETER    902

#define IDC_KOJ_HELP         9

#endif
