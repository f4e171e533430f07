/* Runs the README's client example and plays its user: waits for the
   Request Monitor dialog the example opens and presses OK, as a user would.
   Exit code: the example's, or 90 when no dialog came, 91 when the example
   did not end.
     example_driver.exe client_example.exe */
#include <windows.h>
#include <stdio.h>

int main(int argc, char** argv)
{
    STARTUPINFOA startup;
    PROCESS_INFORMATION process;
    HWND dialog = NULL;
    DWORD code = 1;
    int i;

    if (argc != 2)
        return 2;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    if (!CreateProcessA(NULL, argv[1], NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process))
        return 3;
    for (i = 0; i < 400 && !dialog; ++i) {
        if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
            break;
        dialog = FindWindowA(NULL, "REQUEST MONITOR");
    }
    if (dialog)
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 91);
        return 91;
    }
    GetExitCodeProcess(process.hProcess, &code);
    fflush(stdout);
    return dialog ? (int)code : 90;
}
