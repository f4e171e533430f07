/* A client of the package alone: built against the zip's headers and import
   libraries (mingw-w64 as C89, or clang for the Microsoft ABI without any C
   runtime) and run beside its DLLs. It calls exports of each kind of
   argument (texts, buffers, records, window handles) and checks the
   results; the exit code is the number of checks that failed. */
#include "kwil.h"

static int g_failed = 0;
static int g_passed = 0;

static void Say(const char* text)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, (DWORD)lstrlenA(text), &written, NULL);
}

static void Check(int ok, const char* what)
{
    if (ok) {
        ++g_passed;
    } else {
        ++g_failed;
        Say("FAILED: ");
        Say(what);
        Say("\r\n");
    }
}

static void Zero(void* memory, unsigned size)
{
    volatile char* p = (volatile char*)memory;
    while (size-- > 0)
        *p++ = 0;
}

static int RunClient(void)
{
    char text[128];
    char line[160];
    RECT a, b;
    RecordNode nodes[2];

    Check(GetLanguage() == KWIL_ENGLISH, "English is the default language");
    Check(MyLoadString(300, text, 0) == 5 && lstrcmpA(text, "READY") == 0, "catalog entry 300 in English");
    Check(GetTemplateMessage(NULL, 4046, 3, text) == 1 && lstrcmpA(text, "Print Aborted on copy 3") == 0,
          "template 4046 with one number");
    Check(GetTemplateMessage(NULL, 605, (DWORD)"X.EL", text) == 1
              && lstrcmpA(text, "CANNOT OPEN X.EL FOR WRITING REASON: ") == 0,
          "template 605: the second text is empty");
    Check(SetLanguage(KWIL_FRENCH) == KWIL_FRENCH && GetLanguage() == KWIL_FRENCH, "French set");
    Check(MyLoadString(300, text, 0) > 0 && lstrcmpA(text, "READY") != 0, "catalog entry 300 in French");
    SetLanguage(KWIL_ENGLISH);

    SetRect(&a, 0, 0, 10, 10);
    SetRect(&b, 10, 10, 20, 20);
    Check(RectInRect(&a, &b) == 1, "touching rectangles share a point");
    SetRect(&b, 11, 0, 20, 10);
    Check(RectInRect(&a, &b) == 0, "rectangles one pixel apart");

    /* Two map nodes: extent of their boxes, through the record layout. */
    Zero(nodes, sizeof nodes);
    nodes[0].next = &nodes[1];
    nodes[0].box[0] = 5;
    nodes[0].box[1] = 2;
    nodes[0].box[2] = 25;
    nodes[0].box[3] = 12;
    nodes[1].box[0] = 30;
    nodes[1].box[1] = 40;
    nodes[1].box[2] = 45;
    nodes[1].box[3] = 60;
    Check(GetMapDimentions(&nodes[0]) == (45 - 5) * 65536 + 60, "map extent over two nodes");
    Check(GetMapDimentions(NULL) == 0, "map extent of no node");

    wsprintfA(line, "client: %d checks passed, %d failed\r\n", g_passed, g_failed);
    Say(line);
    return g_failed;
}

#ifdef KWIL_CLIENT_NO_CRT
/* The program's entry when no C runtime is linked. */
void ClientMain(void)
{
    ExitProcess((UINT)RunClient());
}
#else
int main(void)
{
    return RunClient();
}
#endif
