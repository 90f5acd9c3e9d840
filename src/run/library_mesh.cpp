// kirom::mesh: one whole run of the pipeline inside the calling process.
#include <mutex>
#include <stdexcept>
#include <string>

#include "base/console.h"
#include "base/error.h"
#include "base/key_wait.h"
#include "base/run_progress.h"
#include "io/export_formats.h"
#include "io/export_mesh.h"
#include "io/output_file.h"
#include "kirom/kirom.h"
#include "plot/hardcopy.h"
#include "run/driver.h"
#include "run/large_stack.h"
#include "run/library_run.h"
#include "run/program_state.h"

namespace {

// The mesher's tables are program-wide: one call at a time, in any thread.
std::mutex library_lock;

// What a stop of the program becomes inside the library.
struct ProgramEnd {
    int status;
};

// ProgramEnd has no base class, so a handler for std::exception does not catch it. Thrown on the
// large-stack thread, it is stored there and thrown again in run.
[[noreturn]] void throw_program_end(int status) { throw ProgramEnd{status}; }

// Where the console text of a run goes: the caller's writer, or the strings.
struct ConsoleTarget {
    // Null means that the text is collected in the two strings; otherwise they stay empty and the
    // caller's writer gets it all.
    const kirom::Console* console;
    std::string error_text;
    std::string output_text;
};

bool collect_console(ConsoleStream stream, const char* text, std::size_t size, void* context) {
    auto* t = static_cast<ConsoleTarget*>(context);
    bool output = stream == ConsoleStream::Output;
    if (t->console) return t->console->write(output, text, size, t->console->context);
    (output ? t->output_text : t->error_text).append(text, size);
    return true;
}

bool flush_console(void* context) {
    auto* t = static_cast<ConsoleTarget*>(context);
    // The caller's flush function is optional; leaving it null counts as success.
    return !t->console || !t->console->flush || t->console->flush(t->console->context);
}

// Console and exit go to the library while it lives; the process's streams
// and the caller's exit handler come back after.
class LibraryScope {
public:
    // The writer keeps a pointer to target, so target must outlive the scope. The previous exit
    // handler is kept for the destructor to put back.
    explicit LibraryScope(ConsoleTarget& target) : previous_(set_exit_handler(throw_program_end)) {
        set_console_writer(collect_console, flush_console, &target);
    }
    ~LibraryScope() {
        set_exit_handler(previous_);
        set_console_writer(nullptr, nullptr, nullptr);
    }
    // A copy would restore the handler and the streams a second time, possibly in the middle of
    // another run.
    LibraryScope(const LibraryScope&) = delete;
    LibraryScope& operator=(const LibraryScope&) = delete;

private:
    ExitHandler previous_;
};

kirom::Error error_of(const ProgramEnd& end) {
    // Status 1 is taken as the stop of a reported error, whose code and texts are copied. Another
    // status, such as -1, gives error number 0 with the status in its context.
    if (end.status == 1) {
        const ReportedError& e = last_reported_error();
        return kirom::Error(e.code, e.text, e.detail);
    }
    return kirom::Error(0, "", "  the run stopped with status " + std::to_string(end.status));
}

struct Run {
    const kirom::Input& input;
    const kirom::Options& options;
    kirom::Mesh mesh;
};

// The pipeline on the state reset_program_state left (default stage slots
// and geometry operations, as start-up sets them), then what the options
// ask for after it.
void run_pipeline_once(void* data) {
    Run& r = *static_cast<Run*>(data);
    skip_key_waits();
    apply_library_options(r.options);
    use_library_input(r.input);
    prepare_pipeline();
    for (const std::string& name : r.options.exports) refuse_input_as_output(name);
    fit_view();
    run_pipeline();
    for (const std::string& name : r.options.exports) write_export(name);
    if (r.options.hardcopy) write_hardcopy();
    r.mesh = collect_mesh(r.options);
}

kirom::Mesh run(const kirom::Input& input, const kirom::Options& options, ConsoleTarget& target) {
    if (input.parameter_file.empty() && input.contour_files.empty() && input.domains.empty())
        throw std::invalid_argument("kirom::mesh: the input names no parameter file, contour file or domain");
    check_library_options(options);
    std::lock_guard<std::mutex> hold(library_lock);
    Run r{input, options, {}};
    reset_program_state();
    try {
        LibraryScope scope(target);
        run_with_large_stack(run_pipeline_once, &r);
    } catch (const ProgramEnd& end) {
        kirom::Error e = error_of(end);
        e.set_console(target.error_text);
        reset_program_state();
        throw e;
    }
    reset_program_state();
    r.mesh.console = std::move(target.error_text);
    r.mesh.standard_output = std::move(target.output_text);
    return std::move(r.mesh);
}

// Number 12 with text "bad side" and context "file a" gives "Error 12: bad side", a newline, then
// "file a". With number 0 and no text, the context stands alone.
std::string error_message(long number, const std::string& text, const std::string& context) {
    std::string m = number ? "Error " + std::to_string(number) + ": " + text : text;
    if (!context.empty()) m += (m.empty() ? "" : "\n") + context;
    return m;
}

}  // namespace

namespace kirom {

// The base class is initialised first, so the message is put together before text and context are
// moved from.
Error::Error(long number, std::string text, std::string context)
    : std::runtime_error(error_message(number, text, context)),
      number_(number),
      text_(std::move(text)),
      context_(std::move(context)) {}

Progress progress() {
    ProgressFigures p = read_progress();
    return {p.stage, p.domains_done, p.domains, p.elements};
}

Mesh mesh(const Input& input, const Options& options) {
    ConsoleTarget target{nullptr, {}, {}};
    return run(input, options, target);
}

Mesh mesh(const Input& input, const Options& options, const Console& console) {
    ConsoleTarget target{&console, {}, {}};
    return run(input, options, target);
}

void Mesh::write(const std::string& name) const {
    const ExportFormat* format = export_format_of(name);
    auto text = format ? exports.find(format->suffix) : exports.end();
    if (text == exports.end())
        throw Error(0, "", "  no export kept for \"" + name + "\" (" + export_suffix_list() + ")");
    ConsoleTarget target{nullptr, {}, {}};
    std::lock_guard<std::mutex> hold(library_lock);
    try {
        LibraryScope scope(target);
        OutputFile f;
        f.open_or_fail(name);
        f.put(text->second);
        f.finish();
    } catch (const ProgramEnd& end) {
        throw error_of(end);
    }
}

}  // namespace kirom
