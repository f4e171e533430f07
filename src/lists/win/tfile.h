// The file utility: copies and deletes files, one by name or every file that
// matches a pattern, and turns a failure into the system's reason and, when
// asked to, a message box. List files are opened with the core's
// OpenFileHere (core/win/dialog_toolkit.h).
#pragma once

#include <windows.h>

#include <string>

class TFile {
public:
    enum Mode { DeleteMatches = 1, CopyMatches = 2 };

    TFile() = default;
    ~TFile();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    // Copies source over destination (an existing destination is replaced).
    bool Copy(const char* source, const char* destination);
    bool Delete(const char* name);
    // Takes the system's text for the thread's last error (call it right
    // after the failing call) and shows it when errors are reported.
    void ReportError(const char* operation);
    // Deletes (mode 1) or copies to destination (mode 2) every file that the
    // pattern matches, in the order the search yields them; other modes only
    // count. A match that is the open file `keep` (when given) is passed
    // over and not counted. Returns the matches handled, 0 as soon as an
    // operation fails.
    int ForEachMatch(const char* pattern, const char* destination, int mode, HANDLE keep = nullptr);

    // Off after construction: failures are returned, not shown.
    void SetReportErrors(bool on) { reportErrors_ = on; }
    bool ReportErrors() const { return reportErrors_; }
    // The file named in the last Copy (its source) or Delete.
    const char* FileName() const { return fileName_.c_str(); }
    // The system's text for the last failure; null before the first.
    const char* ErrorText() const { return errorText_; }

    static const int kErrorTextSize = 256;
    static const int kMessageSize = 516;

private:
    std::string fileName_;
    bool reportErrors_ = false;
    char* errorText_ = nullptr;
};

// The system handle behind a list file's HFILE (as OpenFileHere gives it),
// for ReadFile and WriteFile.
inline HANDLE FileHandle(HFILE file) { return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(file)); }

// Whether two open files are one file, whatever their names' spelling: the
// same file index on the same volume.
bool SameFile(HANDLE a, HANDLE b);
// The open file's index on its volume: files with different indexes are
// different files (the quick first test of SameFile).
bool FileIndexOf(HANDLE file, ULONGLONG* index);
// Whether the file of that name is the open file.
bool IsOpenFile(const char* name, HANDLE file);
