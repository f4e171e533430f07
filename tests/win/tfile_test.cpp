// The file utility, compiled into this test program: copy, delete, the
// pattern walk and the error report with its message box.
#include <gtest/gtest.h>

#include <string>

#include "merge_message_boxes.h"
#include "scratch_files.h"

#include "lists/win/tfile.h"

namespace {

// Fetches the system's own message for a code, so the expectations follow the language of the
// machine instead of a fixed English sentence. If the lookup fails, the zeroed buffer gives an
// empty string.
std::string SystemText(DWORD code)
{
    char text[256] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                   MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, nullptr);
    return text;
}

} // namespace

TEST(TFile, StartsEmptyWithReportsOff)
{
    TFile file;
    EXPECT_STREQ(file.FileName(), "");
    EXPECT_FALSE(file.ReportErrors());
    EXPECT_EQ(file.ErrorText(), nullptr);
}

TEST(TFile, CopyReplacesTheDestinationAndDeleteRemoves)
{
    WriteWholeFile("SRC.TXT", "new");
    WriteWholeFile("DST.TXT", "old contents");
    TFile file;
    EXPECT_TRUE(file.Copy("SRC.TXT", "DST.TXT"));
    // After a copy the remembered name is the source, not the destination; after a delete it is
    // the deleted file.
    EXPECT_STREQ(file.FileName(), "SRC.TXT");
    EXPECT_EQ(ReadWholeFile("DST.TXT"), "new");
    EXPECT_TRUE(file.Delete("DST.TXT"));
    EXPECT_STREQ(file.FileName(), "DST.TXT");
    EXPECT_FALSE(FileExists("DST.TXT"));
    EXPECT_EQ(file.ErrorText(), nullptr);
    DeleteFileA("SRC.TXT");
}

TEST(TFile, FailureKeepsTheSystemReasonAndShowsNothingWhileReportsAreOff)
{
    MessageBoxCloser boxes;
    TFile file;
    EXPECT_FALSE(file.Copy("NOSUCH.TXT", "DST.TXT"));
    ASSERT_NE(file.ErrorText(), nullptr);
    // Wrapping the pointer in a string compares the characters, not the addresses. The check comes
    // before the delete below, which fails too and may replace the text.
    EXPECT_EQ(std::string(file.ErrorText()), SystemText(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(file.Delete("NOSUCH.TXT"));
    EXPECT_STREQ(file.FileName(), "NOSUCH.TXT");
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(TFile, FailingDeleteWithReportsOnShowsTheComposedText)
{
    MessageBoxCloser boxes;
    TFile file;
    file.SetReportErrors(true);
    EXPECT_FALSE(file.Delete("GONE.TXT"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "File Error");
    EXPECT_EQ(boxes.boxes()[0].text,
              "Error Delete file\rFilename:\"GONE.TXT\"\rReason: " + SystemText(ERROR_FILE_NOT_FOUND));
}

TEST(TFile, ComposedTextStaysWithinItsBuffer)
{
    // A long name and the reason do not fit 516 characters: the text is cut.
    std::string name(240, 'N');
    MessageBoxCloser boxes;
    TFile file;
    file.SetReportErrors(true);
    // Two 240-letter parts and a backslash make a 481-character name. With the 26 characters
    // before it and the 10 of the closing quote and "Reason: ", the text reaches 517, so it
    // overflows before the reason even starts.
    EXPECT_FALSE(file.Copy((name + "\\" + name).c_str(), "X"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // 515 characters and the terminating null fill the 516.
    EXPECT_EQ(boxes.boxes()[0].text.size(), 515u); // cut at the 516-character buffer
    EXPECT_EQ(boxes.boxes()[0].text.rfind("Error Copy file\rFilename:\"NNN", 0), 0u);
}

TEST(TFile, ForEachMatchDeletesCopiesOrCounts)
{
    WriteWholeFile("ONE.$", "1");
    WriteWholeFile("TWO.$", "2");
    WriteWholeFile("THREE.$", "3");
    WriteWholeFile("OTHER.TXT", "o");
    TFile file;
    // This pass must run first and leave all three files in place, because the two passes below
    // expect to find them again.
    EXPECT_EQ(file.ForEachMatch("*.$", "", 7), 3); // counted, untouched
    EXPECT_TRUE(FileExists("ONE.$"));
    EXPECT_EQ(file.ForEachMatch("*.$", "COPY.OUT", TFile::CopyMatches), 3);
    std::string copy = ReadWholeFile("COPY.OUT");
    // Each match is copied onto the same destination and replaces the one before, so the last file
    // found wins. The order of the walk is not fixed here, so any of the three contents passes.
    EXPECT_TRUE(copy == "1" || copy == "2" || copy == "3") << copy;
    EXPECT_EQ(file.ForEachMatch("*.$", "", TFile::DeleteMatches), 3);
    EXPECT_FALSE(FileExists("ONE.$"));
    EXPECT_FALSE(FileExists("TWO.$"));
    EXPECT_FALSE(FileExists("THREE.$"));
    EXPECT_TRUE(FileExists("OTHER.TXT"));
    DeleteFileA("OTHER.TXT");
    DeleteFileA("COPY.OUT");
}

TEST(TFile, ForEachMatchWithoutMatchesCallsNothing)
{
    TFile file;
    EXPECT_EQ(file.ForEachMatch("*.NOMATCH", "", TFile::DeleteMatches), 0);
    // Copy and Delete record the name even when they fail, so an empty name shows that neither was
    // called.
    EXPECT_STREQ(file.FileName(), "");
    EXPECT_EQ(file.ErrorText(), nullptr);
}

TEST(TFile, ForEachMatchStopsAtTheFirstFailure)
{
    // A directory matches too (every attribute is admitted) and cannot be
    // deleted as a file.
    ASSERT_TRUE(CreateDirectoryA("DIR.$", nullptr));
    TFile file;
    // The failing entry is not counted. The remembered name tells where the walk stopped.
    EXPECT_EQ(file.ForEachMatch("*.$", "", TFile::DeleteMatches), 0);
    EXPECT_STREQ(file.FileName(), "DIR.$");
    EXPECT_NE(file.ErrorText(), nullptr);
    // Left behind, the directory would match "*.$" in the other tests and upset their counts.
    RemoveDirectoryA("DIR.$");
}
