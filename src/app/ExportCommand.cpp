/*
 * Turns the export arguments into finished files. The arguments are parsed first, then the data
 * directory is checked, the projects are chosen, and each one goes in turn through one shared set
 * of exporters. Movies and GIFs are made while the engine is stepped from here, whereas an archive
 * is made in a single call. One project's failure is counted and the rest still run. Exit codes
 * are 64 for usage, 2 for an unusable directory or an unknown project, 1 for a target that exists
 * or a failed export, and 0 otherwise.
 */
#include "app/ExportCommand.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <thread>

#include "app/DataDirCheck.h"
#include "app/ExportProgressLine.h"
#include "export/GIFExporter.h"
#include "export/VideoExporter.h"
#include "export/ZipExporter.h"
#include "model/AppData.h"
#include "platform/engine/Engine.h"
#include "platform/os/FileCopy.h"

namespace cvx {

namespace fs = std::filesystem;

namespace {

enum class Format { Mp4, Gif, Zip };

// An empty `output` means that no -o was given. `format` stays unset until --format is read, which
// is how Parse notices that it is absent.
struct Options {
    std::string project;
    bool all = false;
    std::optional<Format> format;
    std::string output;
    bool json = false;
};

// `path` holds a value on success, `error` on failure.
struct Outcome {
    bool ok = false;
    std::string path;
    std::string error;
};

const char* FormatName(Format f) { return f == Format::Mp4 ? "mp4" : f == Format::Gif ? "gif" : "zip"; }

// Returns the usage exit code, so a caller can print the message and set its code in one step.
int Usage(const std::string& message) {
    std::fprintf(stderr,
                 "clayvoxen export: %s\n"
                 "Usage: clayvoxen export PROJECT --format mp4|gif|zip [-o FILE] [--json]\n"
                 "       clayvoxen export --all --format mp4 -o DIR [--json]\n",
                 message.c_str());
    return 64;
}

// The steady clock keeps a change of the system time out of the measured duration.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Copies the finished file to where the user wants it, never over a file
// that is there: with `numbered`, "name (2).ext" and so on; without, a
// clear error. The cache copy is removed either way.
Outcome Place(const fs::path& source, const fs::path& target, bool numbered) {
    Outcome out;
    std::error_code ec;
    for (int n = 1; n <= 10000; ++n) {
        fs::path candidate = target;
        // Each name is built from `target`, not from the last candidate, so suffixes don't pile
        // up: "Cat.mp4", then "Cat (2).mp4", then "Cat (3).mp4".
        if (n > 1) candidate.replace_filename(target.stem().string() + " (" + std::to_string(n) + ")" +
                                              target.extension().string());
        std::string error;
        if (CopyFileAtomic(source, candidate, false, &error)) {
            out.ok = true;
            out.path = fs::absolute(candidate, ec).string();
            break;
        }
        // The copy is tried first and its failure explained afterwards. Only a name that is taken,
        // with `numbered` set, leads to another round; any other failure would recur under the
        // next name. symlink_status doesn't follow links, so a dangling link also counts as a
        // taken name.
        if (!fs::exists(fs::symlink_status(candidate, ec)) || !numbered) {
            out.error = fs::exists(fs::symlink_status(candidate, ec)) ? candidate.string() + " exists already" : error;
            break;
        }
    }
    // With `ec`, a failed removal doesn't throw and leaves the outcome as it is.
    fs::remove(source, ec);
    return out;
}

// Runs the engine until `done` holds, showing the progress.
template <class Done, class Progress>
void RunFrames(const Done& done, const Progress& progress, ExportProgressLine* line,
               std::chrono::steady_clock::time_point start) {
    Engine& engine = Engine::Instance();
    // `done` is asked before each step, so nothing runs if the callback has already come. There is
    // no time limit: the callers' callbacks write to their local variables, which must outlive the
    // wait.
    while (!done()) {
        engine.Step();
        if (line) line->Show(progress(), SecondsSince(start));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Owns the export sequence for all formats. One instance serves every project of a run, so exports
// follow one another and never overlap.
class HeadlessExporters {
public:
    HeadlessExporters() {
        // The exporters are components, so they need a game object in the active scene before any
        // export can start.
        GameObject* object = Engine::Instance().activeScene().CreateGameObject("Exporters");
        m_video = object->AddComponent<VideoExporter>();
        m_gif = object->AddComponent<GIFExporter>();
    }

    // `target` empty: where the app puts it (the gallery; archives into the
    // current directory).
    Outcome Export(const std::shared_ptr<Project>& p, Format format, const fs::path& target, bool numbered,
                   ExportProgressLine* line, std::chrono::steady_clock::time_point start) {
        if (format == Format::Zip) {
            // The archive call blocks, so the line is drawn once, at 0 of the project's frames,
            // and not again until the end.
            if (line) line->Show({"archive", 0, p->frameCount()}, SecondsSince(start));
            ExportResult r = ZipExporter::ExportProject(*p);
            if (!r.success()) return {false, {}, r.exception ? r.exception->message : "the archive failed"};
            const fs::path source = *r.exportedVideoPath;
            // Without a target the archive keeps its own file name in the current directory, and
            // numbering is forced on because the user chose no name that would have to be kept
            // exactly.
            return Place(source, target.empty() ? fs::current_path() / source.filename() : target,
                         target.empty() || numbered);
        }
        std::optional<ExportResult> made;
        if (format == Format::Mp4) {
            // `made` stays empty until the callback fills it, which is what ends RunFrames.
            m_video->ExportProject(p, [&](const ExportResult& r) { made = r; });
            RunFrames([&] { return made.has_value(); }, [&] { return m_video->progress(); }, line, start);
        } else {
            // Three states: unset while the export runs, an empty string when it failed, otherwise
            // the path of the GIF.
            std::optional<std::string> gifPath;
            // A refused start must return here, since waiting for `gifPath` would depend on a
            // callback from an export that was not accepted.
            if (!m_gif->ExportProject(p, [&](bool ok, const std::string& path) { gifPath = ok ? path : ""; }))
                return {false, {}, "a GIF export is running"};
            RunFrames([&] { return gifPath.has_value(); }, [&] { return m_gif->progress(); }, line, start);
            made = gifPath->empty() ? ExportResult::Failed(std::string(ExportTerms::EXPORTING_FAILED), "the GIF failed")
                                    : ExportResult::Produced(*gifPath);
        }
        if (!made->success()) return {false, {}, made->exception ? made->exception->message : *made->errorTermId};
        // A given target bypasses the gallery; only without one does the save below run.
        if (!target.empty()) return Place(*made->exportedVideoPath, target, numbered);
        std::optional<ExportResult> saved;
        // The video exporter saves GIFs to the gallery too, told apart by the flag, so its
        // progress is the one shown here.
        m_video->SaveToGallery(p, *made->exportedVideoPath, format == Format::Gif,
                               [&](const ExportResult& r) { saved = r; });
        RunFrames([&] { return saved.has_value(); }, [&] { return m_video->progress(); }, line, start);
        if (!saved->success()) return {false, {}, saved->exception ? saved->exception->message : "the gallery save failed"};
        return {true, *saved->exportedVideoPath, {}};
    }

private:
    VideoExporter* m_video;
    GIFExporter* m_gif;
};

// Either returns complete options and leaves `code` alone, or returns nothing with `code` set to
// the usage exit code.
std::optional<Options> Parse(const std::vector<std::string>& args, int* code) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            o.json = true;
        } else if (a == "--all") {
            o.all = true;
        } else if (a == "--format" || a == "-o" || a == "--output") {
            // The next argument is taken as the value even if it starts with a dash. When an
            // option is repeated, the last value wins.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                *code = Usage(a + " needs a value");
                return std::nullopt;
            }
            const std::string& v = args[++i];
            if (a != "--format") {
                o.output = v;
            } else if (v == "mp4" || v == "gif" || v == "zip") {
                o.format = v == "mp4" ? Format::Mp4 : v == "gif" ? Format::Gif : Format::Zip;
            } else {
                *code = Usage("unknown format '" + v + "' (mp4, gif or zip)");
                return std::nullopt;
            }
        } else if (!a.empty() && a[0] == '-') {
            *code = Usage("unknown option '" + a + "'");
            return std::nullopt;
        } else if (o.project.empty()) {
            o.project = a;
        } else {
            *code = Usage("one project at a time (or --all)");
            return std::nullopt;
        }
    }
    // The order matters: the format must be known to be present before the --all rule reads it.
    // Options are returned only when none of the checks objects.
    if (!o.format) *code = Usage("--format is needed");
    else if (o.all && !o.project.empty()) *code = Usage("a project or --all, not both");
    else if (!o.all && o.project.empty()) *code = Usage("which project? (an id or a title)");
    else if (o.all && (*o.format != Format::Mp4 || o.output.empty())) *code = Usage("--all makes movies into a directory: --format mp4 -o DIR");
    else return o;
    return std::nullopt;
}

// An id, or a title that names exactly one project.
std::shared_ptr<Project> Find(const std::string& name, std::string* why) {
    const auto& projects = AppData::instance().projects();
    // Ids are searched through completely before titles, so a project titled like another's id
    // can't hide that other project.
    for (const auto& p : projects)
        if (p->id() == name) return p;
    std::shared_ptr<Project> found;
    int matches = 0;
    for (const auto& p : projects)
        if (p->title() && *p->title() == name) {
            found = p;
            ++matches;
        }
    // A shared title is refused rather than resolved to one of its projects; `why` then gives the
    // count and asks for an id.
    if (matches == 1) return found;
    *why = matches == 0 ? "no project has the id or title '" + name + "' (see clayvoxen list)"
                        : "the title '" + name + "' names " + std::to_string(matches) + " projects; give an id";
    return nullptr;
}

// An empty title is treated like none, so messages always have the id to fall back on.
std::string Label(const Project& p) { return p.title() && !p.title()->empty() ? *p.title() : p.id(); }

void PrintJson(const Project& p, Format format, const Outcome& out, double seconds) {
    std::error_code ec;
    nlohmann::ordered_json o;
    o["id"] = p.id();
    o["path"] = out.ok ? nlohmann::ordered_json(out.path) : nlohmann::ordered_json(nullptr);
    o["format"] = FormatName(format);
    o["frames"] = p.frameCount();
    // Rounds to milliseconds: 12.34567 becomes 12346 / 1000, so 12.346.
    o["seconds"] = std::round(seconds * 1000) / 1000;
    o["bytes"] = out.ok ? static_cast<int64_t>(fs::file_size(out.path, ec)) : 0;
    if (!out.ok) o["error"] = out.error;
    // Titles don't appear here, but paths and error texts may hold bytes that are not UTF-8; these
    // are replaced, where the default handling would throw.
    std::printf("%s\n", o.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    // Flushed per project, so a program reading a pipe gets each result as soon as it is ready.
    std::fflush(stdout);
}

}  // namespace

int RunExportCommand(const std::vector<std::string>& args) {
    int code = 0;
    auto options = Parse(args, &code);
    if (!options) return code;
    if (!CheckDataDirReadable()) return 2;

    std::vector<std::shared_ptr<Project>> projects;
    if (options->all) {
        const auto& all = AppData::instance().projects();
        projects.assign(all.rbegin(), all.rend());  // newest first
        std::error_code ec;
        // The error is not looked at here because the directory test below decides, whether the
        // directory was just made or existed before.
        fs::create_directories(options->output, ec);
        if (!fs::is_directory(options->output, ec)) {
            std::fprintf(stderr, "clayvoxen export: %s is not a directory\n", options->output.c_str());
            return 2;
        }
    } else {
        std::string why;
        auto p = Find(options->project, &why);
        if (!p) {
            std::fprintf(stderr, "clayvoxen export: %s\n", why.c_str());
            return 2;
        }
        // Checked before the export so that a long run isn't wasted. Place still checks at the
        // end, since the file may appear in the meantime.
        if (!options->output.empty() && fs::exists(fs::symlink_status(options->output))) {
            std::fprintf(stderr, "clayvoxen export: %s exists already\n", options->output.c_str());
            return 1;
        }
        projects.push_back(std::move(p));
    }

    // Without a terminal on stdout there is no bar, and the JSON line is printed even if --json
    // was not given.
    const bool bar = !options->json && ::isatty(STDOUT_FILENO);
    HeadlessExporters exporters;
    int failures = 0;
    for (const auto& p : projects) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<ExportProgressLine> line;
        if (bar) line.emplace(stdout, Label(*p));
        // Stays empty without -o, which makes Export choose the place.
        fs::path target = options->output;
        // Two projects may yield the same file name, so the --all run passes `numbered` and the
        // later one gets a suffix.
        if (options->all) target = fs::path(options->output) / (VideoExporter::GenerateFilename(*p) + ".mp4");
        Outcome out;
        if (p->isEmpty()) out.error = "the project has no frames";
        else out = exporters.Export(p, *options->format, target, options->all, line ? &*line : nullptr, start);
        const double seconds = SecondsSince(start);
        if (!out.ok) ++failures;
        if (line) {
            line->Finish(out.ok ? "saved to " + out.path : "failed: " + out.error, seconds);
        } else if (options->json || !bar) {
            PrintJson(*p, *options->format, out, seconds);
        }
        // Failures go to stderr as well, so they remain visible when stdout is redirected.
        if (!out.ok) std::fprintf(stderr, "clayvoxen export: %s: %s\n", Label(*p).c_str(), out.error.c_str());
    }
    return failures ? 1 : 0;
}

}  // namespace cvx
