/*
 * Finds which applications of effects a page carries and takes one out. FirstLineIds reads the ids
 * from the page's first lines, and EffectsOnPage pairs each id with a record of that page whose
 * pieces are still found in the bytes. TakeOutApplication picks one numbered application from that
 * list and swaps its pieces back. RemoveFromPages runs it over many pages on worker threads,
 * recording each page in one undo change before writing it. PieceRecorder is the other side: it
 * builds the callback that appends a record when an effect is applied.
 */
#include "attach/applied_effects.h"

#include "attach/attach_script.h"
#include "attach/recorded_run.h"
#include "common/file_lock.h"
#include "common/files.h"
#include "library/lookup.h"
#include "library/page_encoding.h"
#include "templates/parameter_values.h"
#include "undo/undo_store.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace pelto {

namespace fs = std::filesystem;

fs::path AppliedRecordsFolder(const Workspace& ws) {
    return ws.UserDataFolder() / "applied";
}

std::string ValuesListing(const Workspace& ws) {
    std::string out;
    // Parameters are numbered from 1 through ParameterCount inclusive; a slot with no name is
    // skipped.
    for (int p = 1; p <= ws.Params.ParameterCount; ++p) {
        const std::string name = ParameterNameAt(ws, p);
        if (!name.empty())
            (void)WriteParameterValues(ws, name, out); // kinds without a block add nothing
    }
    return out;
}

std::function<Status(const std::string&, const std::vector<InsertedPiece>&,
                     const std::vector<std::string>&, PendingFlushes&)>
PieceRecorder(const Workspace& ws, const std::string& changeId) {
    // Only a pointer to ws is captured, so ws must outlive the returned function, and the effect,
    // repeat count and values are read when it is called, not now.
    const Workspace* w = &ws;
    return [w, changeId](const std::string& page, const std::vector<InsertedPiece>& pieces,
                         const std::vector<std::string>& externals, PendingFlushes& later) {
        AppliedRecord r;
        r.changeId = changeId;
        r.time = AppliedTimeNow();
        r.scriptId = w->CurrentScript().ScriptId;
        r.effectName = w->CurrentScript().Name;
        r.repeat = w->ScriptRepeat;
        r.values = ValuesListing(*w);
        r.externals = externals;
        r.pieces = pieces;
        return AppendApplied(AppliedRecordsFolder(*w), page, r, &later);
    };
}

std::vector<std::string> FirstLineIds(std::string_view page) {
    std::vector<std::string> ids;
    // Each id is the text between the mark and "-->\r\n"; for a page starting with the mark then
    // "abc-->\r\n", the id is "abc" and the next id is looked for right after those bytes.
    size_t pos = StartsWithUtf8Mark(page) ? kUtf8Mark.size() : 0;
    const std::string_view mark = kOutputPageMark;
    while (page.substr(pos, mark.size()) == mark) {
        const size_t end = page.find("-->\r\n", pos + mark.size());
        const size_t line = page.find('\n', pos);
        // A terminator missing, or found only past the line's newline, means this line is not an
        // id line, so reading stops there.
        if (end == std::string_view::npos || end > line)
            break;
        ids.emplace_back(page.substr(pos + mark.size(), end - pos - mark.size()));
        // 5 is the length of "-->\r\n".
        pos = end + 5;
    }
    return ids;
}

Result<std::vector<EffectOnPage>> EffectsOnPage(const fs::path& recordsFolder,
                                                const std::string& page, std::string_view bytes) {
    Result<std::vector<AppliedRecord>> records = ReadApplied(recordsFolder, page);
    if (!records)
        return records.error();
    // A record matched to one application is marked here so a later application of the same effect
    // cannot claim it too.
    std::vector<bool> used(records->size(), false);
    std::vector<EffectOnPage> effects;
    std::map<std::string, int> seen;
    for (const std::string& id : FirstLineIds(bytes)) {
        EffectOnPage e;
        e.scriptId = id;
        // Numbers count per id in page order: ids a, b, a get numbers 1, 1 and 2.
        e.number = ++seen[id];
        std::string firstProblem;
        bool anyRecord = false;
        // Records are tried from the last appended back, and the first whose pieces are all
        // located wins; failures only keep the first error text for why.
        for (size_t k = records->size(); k-- > 0;) {
            const AppliedRecord& r = (*records)[k];
            if (used[k] || r.scriptId != id)
                continue;
            anyRecord = true;
            Result<std::vector<uint64_t>> at = LocatePieces(bytes, r.pieces, page);
            if (!at) {
                if (firstProblem.empty())
                    firstProblem = at.error().text();
                continue;
            }
            used[k] = true;
            e.record = r;
            e.at = std::move(*at);
            break;
        }
        if (!e.record)
            e.why = !anyRecord ? "Pelto has no record of what this application inserted (it was "
                                 "applied by an older Pelto, on another computer, or to another "
                                 "copy of the page), so it cannot be taken out"
                               : firstProblem;
        effects.push_back(std::move(e));
    }
    return effects;
}

Result<TakenOut> TakeOutApplication(const fs::path& recordsFolder, const std::string& page,
                                    std::string_view bytes, const std::string& scriptId,
                                    int which) {
    Result<std::vector<EffectOnPage>> effects = EffectsOnPage(recordsFolder, page, bytes);
    if (!effects)
        return effects.error();
    // Every application of scriptId is counted, matched or not, so the error below can say how
    // many there are: with 2 on the page and which 3, it says "2 times, so there is no application
    // 3".
    int count = 0;
    for (const EffectOnPage& e : *effects) {
        if (e.scriptId != scriptId)
            continue;
        ++count;
        if (e.number != which)
            continue;
        // The asked-for application exists but has no usable record, so its why becomes the error.
        if (!e.record)
            return MakeError(page, 0, e.why);
        return TakenOut{TakeOutPieces(bytes, e.record->pieces, e.at), *e.record};
    }
    if (count == 0)
        return MakeError(page, 0,
                         "carries no effect \"" + scriptId +
                             "\" (its first lines name the effects Pelto put on it)");
    return MakeError(page, 0,
                     "carries the effect \"" + scriptId + "\" " + std::to_string(count) +
                         (count == 1 ? " time" : " times") + ", so there is no application " +
                         std::to_string(which) + " of it to take out");
}

Result<BatchOutcome> RemoveFromPages(const Workspace& ws, const std::vector<std::string>& pages,
                                     const RemoveRequest& request) {
    BatchOutcome outcome;
    std::set<std::string> seen;
    for (const std::string& page : pages) {
        std::error_code ec;
        fs::path path = fs::canonical(fs::absolute(page, ec), ec);
        const std::string name = ec ? page : PathText(path);
        // Pages are keyed by canonical path, so one file named twice is processed once; a name
        // that cannot be resolved keeps its given text and is marked Failed.
        if (seen.insert(name).second)
            outcome.pages.push_back(PageResult{name, PageState::NotRun, "", ""});
        if (ec) {
            outcome.pages.back().state = PageState::Failed;
            outcome.pages.back().message = page + ": is not a file that can be read";
        }
    }
    // The change is begun before any page is touched; if that fails nothing is written.
    UndoStore store(ChangeRecordsFolder(ws));
    Result<std::unique_ptr<ChangeWriter>> begun = store.Begin(request.scriptId, "", "remove");
    if (!begun)
        return begun.error();
    ChangeWriter& change = **begun;
    const fs::path records = AppliedRecordsFolder(ws);

    std::mutex mutex;
    std::atomic<size_t> next{0};
    size_t finished = 0;
    const size_t total = outcome.pages.size();
    // The page's folder stays locked from read to write. The page goes into the change before it
    // is written, so undo holds its old bytes; recorded tells the caller whether a later failure
    // left a recorded page unwritten.
    auto one = [&](PageResult& r, bool& recorded) -> Status {
        const fs::path page(r.page);
        Result<FileLock> lock = FileLock::TakeFolder(page.parent_path(), request.waiting);
        if (!lock)
            return lock.error();
        Result<std::string> bytes = ReadFileBytes(page);
        if (!bytes)
            return bytes.error();
        Result<TakenOut> out =
            TakeOutApplication(records, r.page, *bytes, request.scriptId, request.which);
        if (!out)
            return out.error();
        if (Status st = change.Record(r.page, {PendingWrite(page, out->text, true)}); !st)
            return st;
        recorded = true;
        if (Status st = WriteFileAtomic(page, out->text); !st)
            return st;
        r.result = r.page;
        r.message = "took out \"" + out->record.scriptId + "\" applied " + out->record.time;
        return Status::Ok();
    };
    bool failedWrite = false;
    // Threads take indices from next, so each page is handled by one thread; the mutex orders the
    // progress calls and the shared counters and flags.
    auto work = [&] {
        for (;;) {
            // Cancel is checked before each page, so pages not yet taken stay NotRun.
            if (request.cancel && *request.cancel)
                return;
            const size_t k = next++;
            if (k >= outcome.pages.size())
                return;
            PageResult& r = outcome.pages[k];
            if (r.state == PageState::Failed)
                continue;
            if (request.progress) {
                std::lock_guard<std::mutex> guard(mutex);
                request.progress(BatchProgress{finished, total, r.page, true});
            }
            bool recorded = false;
            Status st = one(r, recorded);
            std::lock_guard<std::mutex> guard(mutex);
            if (recorded && !st)
                failedWrite = true; // recorded but not written: the change is cut short
            r.state = st ? PageState::Done : PageState::Failed;
            if (!st)
                r.message = st.error().text();
            ++finished;
            if (request.progress)
                request.progress(BatchProgress{finished, total, r.page, false});
        }
    };
    // jobs is held between 1 and the page count: 8 jobs over 3 pages give 3 workers, and 0 jobs
    // gives 1.
    const unsigned jobs =
        std::max(1u, std::min<unsigned>(request.jobs, std::max<size_t>(total, 1)));
    std::vector<std::thread> threads;
    for (unsigned j = 1; j < jobs; ++j)
        threads.emplace_back(work);
    // The calling thread is one of the workers, so only jobs - 1 threads are started.
    work();
    for (std::thread& t : threads)
        t.join();
    outcome.cancelled = request.cancel && *request.cancel;
    for (PageResult& r : outcome.pages) {
        if (r.state == PageState::Done)
            ++outcome.done;
        else if (r.state == PageState::Failed)
            ++outcome.failed;
        else {
            // Pages still NotRun here were never reached.
            ++outcome.notRun;
            r.message = "not taken out: the run was cancelled";
        }
    }
    // Finish is told whether every recorded page was also written; a change id is reported only
    // when Finish says the change was kept.
    Result<bool> kept = change.Finish(!failedWrite);
    if (!kept)
        return kept.error();
    if (*kept)
        outcome.changeId = change.id();
    return outcome;
}

} // namespace pelto
