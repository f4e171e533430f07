// The file utility, compiled into this test program: copy, delete, the
// pattern walk and the error report with its message box.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "merge_message_boxes.h"

#include "../../src/lists/win/tfile.cpp"

namespace {

void WriteBytes(const std::string& name, const std::string& bytes)
{
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_TRUE(f) << name;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string ReadBytes(const std::string& name)
{
    FILE* f = std::fopen(name.c_str(), "rb");
    if (!f)
        return "(missing)";
    char buf[256];
    size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    return std::string(buf, n);
}

bool Exists(const std::string& name) { return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES; }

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
    WriteBytes("SRC.TXT", "new");
    WriteBytes("DST.TXT", "old contents");
    TFile file;
    EXPECT_TRUE(file.Copy("SRC.TXT", "DST.TXT"));
    EXPECT_STREQ(file.FileName(), "SRC.TXT");
    EXPECT_EQ(ReadBytes("DST.TXT"), "new");
    EXPECT_TRUE(file.Delete("DST.TXT"));
    EXPECT_STREQ(file.FileName(), "DST.TXT");
    EXPECT_FALSE(Exists("DST.TXT"));
    EXPECT_EQ(file.ErrorText(), nullptr);
    DeleteFileA("SRC.TXT");
}

TEST(TFile, FailureKeepsTheSystemReasonAndShowsNothingWhileReportsAreOff)
{
    MessageBoxCloser boxes;
    TFile file;
    EXPECT_FALSE(file.Copy("NOSUCH.TXT", "DST.TXT"));
    ASSERT_NE(file.ErrorText(), nullptr);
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
    EXPECT_FALSE(file.Copy((name + "\\" + name).c_str(), "X"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text.size(), 515u); // cut at the 516-character buffer
    EXPECT_EQ(boxes.boxes()[0].text.rfind("Error Copy file\rFilename:\"NNN", 0), 0u);
}

TEST(TFile, ForEachMatchDeletesCopiesOrCounts)
{
    WriteBytes("ONE.$", "1");
    WriteBytes("TWO.$", "2");
    WriteBytes("THREE.$", "3");
    WriteBytes("OTHER.TXT", "o");
    TFile file;
    EXPECT_EQ(file.ForEachMatch("*.$", "", 7), 3); // counted, untouched
    EXPECT_TRUE(Exists("ONE.$"));
    EXPECT_EQ(file.ForEachMatch("*.$", "COPY.OUT", TFile::CopyMatches), 3);
    std::string copy = ReadBytes("COPY.OUT");
    EXPECT_TRUE(copy == "1" || copy == "2" || copy == "3") << copy;
    EXPECT_EQ(file.ForEachMatch("*.$", "", TFile::DeleteMatches), 3);
    EXPECT_FALSE(Exists("ONE.$"));
    EXPECT_FALSE(Exists("TWO.$"));
    EXPECT_FALSE(Exists("THREE.$"));
    EXPECT_TRUE(Exists("OTHER.TXT"));
    DeleteFileA("OTHER.TXT");
    DeleteFileA("COPY.OUT");
}

TEST(TFile, ForEachMatchWithoutMatchesCallsNothing)
{
    TFile file;
    EXPECT_EQ(file.ForEachMatch("*.NOMATCH", "", TFile::DeleteMatches), 0);
    EXPECT_STREQ(file.FileName(), "");
    EXPECT_EQ(file.ErrorText(), nullptr);
}

TEST(TFile, ForEachMatchStopsAtTheFirstFailure)
{
    // A directory matches too (every attribute is admitted) and cannot be
    // deleted as a file.
    ASSERT_TRUE(CreateDirectoryA("DIR.$", nullptr));
    TFile file;
    EXPECT_EQ(file.ForEachMatch("*.$", "", TFile::DeleteMatches), 0);
    EXPECT_STREQ(file.FileName(), "DIR.$");
    EXPECT_NE(file.ErrorText(), nullptr);
    RemoveDirectoryA("DIR.$");
}

TEST(OpenListFile, BareNamesOnlyInTheCurrentDirectory)
{
    WriteBytes("HERE.TXT", "h");
    OFSTRUCT record;
    HFILE file = OpenListFile("HERE.TXT", &record, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    _lclose(file);
    // KWIL.DLL lies beside the program, on OpenFile's search path.
    EXPECT_EQ(OpenListFile("KWIL.DLL", &record, OF_READ), HFILE_ERROR);
    EXPECT_EQ(record.nErrCode, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(OpenListFile(nullptr, &record, OF_READ), HFILE_ERROR);
    DeleteFileA("HERE.TXT");
}
