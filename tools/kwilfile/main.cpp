// kwilfile: shows and checks the files that KWIL.DLL reads and writes, and
// draws a network map with the library's own layout.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "file_views.h"
#include "json_text.h"
#include "map_picture.h"
#include "map_text.h"

namespace {

using kwil::tools::FileView;
using kwil::tools::Format;

const char kVersion[] = "kwilfile 1.1";

// The format words and kind letters are written out here by hand, so they have to be kept in step
// with FormatName and with the kind test in main.
const char kUsage[] =
    "usage: kwilfile show [--as FORMAT] [--kind K] [--long] [--json] FILE...\n"
    "       kwilfile check [--as FORMAT] [--kind K] [--json] FILE...\n"
    "       kwilfile map FILE [-o MAP.svg] [--json] [--size WxH] [--box WxH] [--no-wrap]\n"
    "       kwilfile --help | --version\n"
    "\n"
    "show   prints each record of the files for a person, fields named.\n"
    "check  validates the files as the library reads them; prints each problem with\n"
    "       its byte offset, the field, what was found and what is expected.\n"
    "       Exit status: 0 all sound, 1 a problem found, 2 a file cannot be read.\n"
    "map    lays out a network map description with the library's map layout and\n"
    "       writes an SVG picture (-o) and/or the boxes as JSON (--json).\n"
    "\n"
    "FORMAT is el, sort, sr, shistory, monitor or filter; without --as the format\n"
    "comes from the name (*.EL, SORTn, SHISTORY.OLD) or from the content. K is the\n"
    "list kind j, k, l, m or t, giving the entry size (12, 16, 19, 36, 70) of EL and\n"
    "SORT files; without it the size is inferred and the output says so.\n"
    "\n"
    "A map description has one node a line, in chain order (# starts a comment):\n"
    "    pred    DBLOAD01          a predecessor; predecessors come first\n"
    "    central ACCTMAIN          the central record (add 'class N' for its record class, 1 by default)\n"
    "    succ B  .BACKUP           a successor and its group: B, S, N, A, F or other\n"
    "A successor's group is what its name makes it: \".B\" (\".S\", \"*N\", \"*A\", \".F\") heads\n"
    "its group, \"(xB\" and the like are members, any other name is in group other.\n"
    "--size is the map window's client area (default 800x600), --box one box\n"
    "(default 140x28); predecessors wrap inside the window unless --no-wrap.\n";

// Filled by main and then just read. Unknown in "as" means the format is to be recognised for each
// file, and 0 in "kind" means the entry size is to be inferred. An empty "output" means no picture
// file. "wrap" is kept apart from "map" and copied into it by Map.
struct Options {
    std::string command;
    std::vector<std::string> files;
    Format as = Format::Unknown;
    char kind = 0;
    bool longForm = false, json = false, wrap = true;
    std::string output;
    kwil::tools::MapOptions map;
};

// Returns the exit status 2, so that a caller can report and leave in one statement.
int Usage(const std::string& why)
{
    std::fprintf(stderr, "kwilfile: %s\n(kwilfile --help for usage)\n", why.c_str());
    return 2;
}

// The fourth conversion catches trailing text, so exactly three must succeed: "800x600" gives 3,
// "800x600px" gives 4 and "800x" gives 2. Both numbers must be from 1 to 1000000. On failure *w
// and *h stay as they were.
bool ParseSize(const std::string& text, int* w, int* h)
{
    int a = 0, b = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X') || a <= 0 ||
        b <= 0 || a > 1000000 || b > 1000000)
        return false;
    *w = a;
    *h = b;
    return true;
}

// Reads a whole file; false with a one-line reason.
bool ReadWhole(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* why)
{
    // The overload with an error code reports failure through ec, where the other one would throw.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        *why = "no such file";
        return false;
    }
    // Tested before opening, because on some platforms a stream opens a folder without complaint
    // and fails only on reading.
    if (std::filesystem::is_directory(status)) {
        *why = "is a folder, not a file";
        return false;
    }
    // Binary mode stops line-end translation on Windows, which would shift each later offset and
    // change the size that the formats are recognised by.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *why = "cannot be opened for reading";
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        *why = "read error";
        return false;
    }
    return true;
}

// Prints the summary, then the records by section, each with its offset in decimal. The long form
// gives each field its own line; the short form puts the brief fields on the record's line.
// Problems are left to the caller.
void PrintView(const std::string& path, const FileView& view, bool longForm)
{
    std::printf("%s: %s\n", path.c_str(), view.summary.c_str());
    for (const auto& section : view.sections) {
        std::printf("  %s\n", section.title.c_str());
        for (const auto& record : section.records) {
            if (longForm) {
                std::printf("    %8llu  %s\n", static_cast<unsigned long long>(record.offset), record.what.c_str());
                for (const auto& f : record.fields)
                    std::printf("        %-18s %s\n", f.name.c_str(), f.value.c_str());
                continue;
            }
            std::string line;
            // A record of just two fields, one of them "text", is a list entry, and its text is
            // shown without a label. Others keep theirs, so an index slot reads "slot 0  offset
            // 120" and an entry reads "entry 0" followed by the quoted text.
            for (const auto& f : record.fields)
                if (f.brief)
                    line += "  " + (record.fields.size() == 2 && f.name == "text" ? "" : f.name + " ") + f.value;
            std::printf("    %8llu  %s%s\n", static_cast<unsigned long long>(record.offset), record.what.c_str(),
                        line.c_str());
        }
    }
}

// One line for each problem, then a closing line with the verdict and the summary, so each checked
// file ends with exactly one verdict line.
void PrintProblems(const std::string& path, const FileView& view)
{
    for (const auto& p : view.problems)
        std::printf("%s: offset %llu: %s: found %s, expected %s\n", path.c_str(),
                    static_cast<unsigned long long>(p.offset), p.field.c_str(), p.found.c_str(), p.expected.c_str());
    if (view.problems.empty())
        std::printf("%s: sound (%s)\n", path.c_str(), view.summary.c_str());
    else
        std::printf("%s: %zu problem%s (%s)\n", path.c_str(), view.problems.size(),
                    view.problems.size() == 1 ? "" : "s", view.summary.c_str());
}

// Adds a key to an object that is already open. The array is written even when there are no
// problems, so a consumer can count on the key.
void JsonProblems(kwil::tools::JsonWriter& j, const FileView& view)
{
    j.Key("problems").BeginArray();
    for (const auto& p : view.problems)
        j.BeginObject()
            .Key("offset").Int(static_cast<std::int64_t>(p.offset))
            .Key("field").String(p.field)
            .Key("found").String(p.found)
            .Key("expected").String(p.expected)
            .EndObject();
    j.EndArray();
}

// Writes its keys into the object the caller has opened and leaves that object open, so it belongs
// between BeginObject and EndObject.
void JsonView(kwil::tools::JsonWriter& j, const FileView& view, bool withRecords)
{
    j.Key("format").String(kwil::tools::FormatName(view.format)).Key("summary").String(view.summary);
    if (withRecords) {
        j.Key("sections").BeginArray();
        for (const auto& section : view.sections) {
            j.BeginObject().Key("title").String(section.title).Key("records").BeginArray();
            for (const auto& record : section.records) {
                j.BeginObject().Key("offset").Int(static_cast<std::int64_t>(record.offset)).Key("what").String(record.what);
                // Fields become the keys of one object, so the names within a record must differ.
                // Brief or not, each field is written.
                j.Key("fields").BeginObject();
                for (const auto& f : record.fields)
                    j.Key(f.name).String(f.value);
                j.EndObject().EndObject();
            }
            j.EndArray().EndObject();
        }
        j.EndArray();
    }
    JsonProblems(j, view);
    j.Key("sound").Bool(view.problems.empty());
}

// Handles the files one after another and goes on after a failure, so that one bad path does not
// hide the results for the rest. The returned status covers the whole run.
int ShowOrCheck(const Options& o)
{
    const bool check = o.command == "check";
    int status = 0;
    // The array is built in both modes, which keeps the loop simple, but it is filled and printed
    // only with --json.
    kwil::tools::JsonWriter j;
    j.BeginArray();
    for (const std::string& path : o.files) {
        std::vector<std::uint8_t> bytes;
        std::string why;
        if (!ReadWhole(path, &bytes, &why)) {
            // The error goes to stderr even with --json, and into the array as well, so stdout
            // stays one valid JSON document with an element for each file.
            std::fprintf(stderr, "kwilfile: %s: %s\n", path.c_str(), why.c_str());
            if (o.json)
                j.BeginObject().Key("file").String(path).Key("error").String(why).EndObject();
            status = 2;
            continue;
        }
        // A format given with --as applies to each file and overrides both name and content.
        const Format format = o.as != Format::Unknown ? o.as : kwil::tools::RecogniseFormat(path, bytes);
        if (format == Format::Unknown) {
            why = "format not recognised (say it with --as el|sort|sr|shistory|monitor|filter)";
            std::fprintf(stderr, "kwilfile: %s: %s\n", path.c_str(), why.c_str());
            if (o.json)
                j.BeginObject().Key("file").String(path).Key("error").String(why).EndObject();
            status = 2;
            continue;
        }
        const FileView view = kwil::tools::ViewFile(format, bytes, o.kind);
        // Status 1 is set only over 0, while 2 is set unconditionally above, so the worst result
        // stands whatever the order of the files: a problem and an unreadable file give 2 either
        // way round. The show command prints problems but does not let them change the status.
        if (check && !view.problems.empty() && status == 0)
            status = 1;
        if (o.json) {
            j.BeginObject().Key("file").String(path);
            // The check command leaves the records out; format, summary, problems and the "sound"
            // flag appear for both commands.
            JsonView(j, view, !check);
            j.EndObject();
        } else if (check) {
            PrintProblems(path, view);
        } else {
            PrintView(path, view, o.longForm);
            for (const auto& p : view.problems)
                std::printf("  problem at offset %llu: %s: found %s, expected %s\n",
                            static_cast<unsigned long long>(p.offset), p.field.c_str(), p.found.c_str(),
                            p.expected.c_str());
        }
    }
    j.EndArray();
    if (o.json)
        std::printf("%s\n", j.Text().c_str());
    return status;
}

// Writes through a temporary beside the target, so a failed write leaves no
// partial file.
bool WriteFileWhole(const std::string& path, const std::string& text, std::string* why)
{
    const std::string temporary = path + ".kwilfile-tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            *why = "cannot be created";
            return false;
        }
        out << text;
        // Closing flushes what is still buffered, so a full disk may show up only here. The stream
        // therefore has to be tested after the close and not just after the write.
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            *why = "write failed";
            return false;
        }
    }
    std::error_code ec;
    // Replaces a file already at the target. The stream is closed by now, which Windows needs
    // before it will rename the file. If this fails, the temporary is removed.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::remove(temporary.c_str());
        *why = ec.message();
        return false;
    }
    return true;
}

// Reads the description, parses it into nodes, lays them out and then writes whatever output was
// asked for. Returns 0 when the layout placed the map, 1 when it placed nothing, and 2 for wrong
// usage or a file that cannot be read, parsed or written.
int Map(const Options& o)
{
    if (o.files.size() != 1)
        return Usage("map takes one description file");
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!ReadWhole(o.files[0], &bytes, &why)) {
        std::fprintf(stderr, "kwilfile: %s: %s\n", o.files[0].c_str(), why.c_str());
        return 2;
    }
    std::vector<kwil::tools::MapLine> nodes;
    if (!kwil::tools::ParseMapText(std::string(bytes.begin(), bytes.end()), &nodes, &why)) {
        std::fprintf(stderr, "kwilfile: %s: %s\n", o.files[0].c_str(), why.c_str());
        return 2;
    }
    // A copy, because the wrap flag is held outside o.map and o is const. The same options go to
    // the layout and to both writers, so the output matches what was laid out.
    kwil::tools::MapOptions options = o.map;
    options.wrap = o.wrap;
    const kwil::tools::MapPicture picture = kwil::tools::LayOutMap(nodes, options);
    if (!o.output.empty() && !WriteFileWhole(o.output, kwil::tools::MapSvg(picture, options), &why)) {
        std::fprintf(stderr, "kwilfile: %s: %s\n", o.output.c_str(), why.c_str());
        return 2;
    }
    // With both -o and --json, the picture is written and the JSON printed. The plain list of
    // boxes is the fallback when neither was given.
    if (o.json)
        std::printf("%s", kwil::tools::MapJson(picture, options).c_str());
    else if (o.output.empty())
        for (const auto& n : picture.nodes)
            std::printf("%-11s %-16s %d,%d,%d,%d\n",
                        n.node.kind == 'd' ? "central" : n.node.kind == 'g' ? "predecessor" : "successor",
                        n.node.name.c_str(), n.left, n.top, n.right, n.bottom);
    // Tested after the output, so an empty layout still leaves its picture or JSON behind and is
    // told apart by the message and status 1.
    if (!picture.result) {
        std::fprintf(stderr, "kwilfile: %s: the layout placed nothing (central record class 0)\n",
                     o.files[0].c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// Takes the arguments in one pass, in which options may stand before or after the command, and
// runs the command only when all of them were accepted. An option that the command has no use for
// is accepted and has no effect.
int main(int argc, char** argv)
{
    Options o;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return Usage("no command");
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the word after an option and moves i past it, so the loop does not see it again.
        // It takes that word whatever it looks like: "--as --json" fails as an unknown format.
        // When there is none it has already printed the message, so the callers just return 2.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                Usage(std::string(a) + " needs " + what);
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("%s\n", kVersion);
            return 0;
        } else if (a == "--long") {
            o.longForm = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--no-wrap") {
            o.wrap = false;
        } else if (a == "--as") {
            const std::string* v = value("a format");
            if (!v)
                return 2;
            // Unknown also means "no --as given" in Options, so a word that maps to it has to be
            // refused here, or it would quietly turn recognition back on.
            if ((o.as = kwil::tools::FormatOfWord(*v)) == Format::Unknown)
                return Usage("unknown format '" + *v + "' (el, sort, sr, shistory, monitor or filter)");
        } else if (a == "--kind") {
            const std::string* v = value("a kind letter");
            if (!v)
                return 2;
            // The length test has to come first, because strchr also finds the closing zero of
            // "jklmt", which is what an empty word would have it look for.
            if (v->size() != 1 || !std::strchr("jklmt", (*v)[0]))
                return Usage("unknown kind '" + *v + "' (j, k, l, m or t)");
            o.kind = (*v)[0];
        } else if (a == "-o") {
            const std::string* v = value("a file name");
            if (!v)
                return 2;
            o.output = *v;
        } else if (a == "--size" || a == "--box") {
            const std::string* v = value("WIDTHxHEIGHT");
            if (!v)
                return 2;
            // Both options share one parser; the option's name decides which pair of the map
            // settings it fills.
            int* w = a == "--size" ? &o.map.clientWidth : &o.map.boxWidth;
            int* h = a == "--size" ? &o.map.clientHeight : &o.map.boxHeight;
            if (!ParseSize(*v, w, h))
                return Usage(a + " takes WIDTHxHEIGHT in pixels, such as 800x600");
        } else if (o.command.empty() && a.rfind("-", 0) != 0) {
            // The first word without a leading dash is the command, whatever it says; whether it
            // is a known one is settled after the loop.
            o.command = a;
        } else if (a.rfind("-", 0) == 0 && a != "-") {
            return Usage("unknown option " + a);
        } else {
            // Further words are files, in the order given, and so is a lone "-", which is neither
            // a command nor an option here.
            o.files.push_back(a);
        }
    }
    if (o.command == "show" || o.command == "check") {
        if (o.files.empty())
            return Usage(o.command + " needs at least one file");
        return ShowOrCheck(o);
    }
    if (o.command == "map")
        return Map(o);
    return Usage(o.command.empty() ? "no command" : "unknown command '" + o.command + "'");
}
