/* Resource ids shared by quillet.rc and the C++ sources. */
#ifndef QUILLET_RESOURCE_H
#define QUILLET_RESOURCE_H

/* Strings */
#define IDS_APP_TITLE           103
#define IDS_WINDOW_CLASS        109

/* Icon, accelerators, bitmap, sound */
#define IDI_QUILLET             107
#define IDA_QUILLET             109
#define IDB_PAGE_SKIN           129
#define IDW_PAGE_TURN           130

/* Dialogs */
#define IDD_ABOUT               103
#define IDD_GO_PAGE             131
#define IDD_SEARCH              132

/* Dialog controls */
#define IDC_PAGE_NUMBER         1000
#define IDC_SEARCH_TEXT         1001
/* The About box's icon static names icon 128; the module has no icon by
   that id, so the static simply shows nothing. */
#define IDC_ABOUT_ICON_SOURCE   128
/* The About box's line with the program's name and version. */
#define IDC_ABOUT_NAME          1002

/* Commands */
#define IDM_ABOUT               104
#define IDM_FULL_SCREEN         32771

#endif /* QUILLET_RESOURCE_H */
