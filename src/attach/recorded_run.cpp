/*
 * Runs DoIt under the output folder's lock and, for the copy and overwrite options, inside a
 * change record of the undo store. The lock is taken on a file beside the folder, then dead batch
 * areas are removed; a preview goes straight to DoIt. Otherwise a ChangeWriter is begun and
 * becomes the request's beforeWriting, and by default its recordPieces. The run's page digests are
 * saved only after a successful DoIt. The record is finished with the run's success, and its id is
 * returned only when the record was kept.
 */
#include "attach/recorded_run.h"

#include "attach/applied_effects.h"
#include "attach/batch_apply.h"
#include "undo/undo_store.h"

namespace pelto {

namespace fs = std::filesystem;

fs::path ChangeRecordsFolder(const Workspace& ws) {
    return ws.UserDataFolder() / "undo";
}

// A trailing separator leaves an empty file name, so the parent is taken first: "out/" and "out"
// both give "out.lock". The lock then sits beside the folder, where ClearOutputFolder, which
// deletes the folder's own files, does not reach it.
fs::path OutputLockFile(const fs::path& outputFolder) {
    fs::path lock = outputFolder.lexically_normal();
    if (!lock.has_filename())
        lock = lock.parent_path();
    lock += ".lock";
    return lock;
}

// Preview, and any value outside the three named options, falls through to "preview".
std::string OptionName(OutputOption option) {
    switch (option) {
    case OutputOption::Copy:
        return "copy";
    case OutputOption::Overwrite:
        return "overwrite";
    case OutputOption::Preview:
        break;
    }
    return "preview";
}

Result<RecordedOutcome> DoItRecorded(Workspace& ws, DoItRequest request, FileLock::Wait wait,
                                     const std::function<void(const std::string&)>& waiting) {
    const fs::path output = request.outputArea.empty() ? ws.OutputFolder() : request.outputArea;
    Result<FileLock> lock = FileLock::Take(OutputLockFile(output),
                                           "The output folder " + output.string(), wait, waiting);
    if (!lock)
        return lock.error();
    // A waiting callback already set on the request is kept; otherwise the page folder's wait
    // inside DoIt reports through the same callback as this lock.
    if (!request.waiting)
        request.waiting = waiting;
    RecordedOutcome recorded;
    // Under the output folder's lock: the areas of batches that were killed go.
    std::vector<std::string> notes = RemoveDeadBatchAreas(output);
    if (request.option == OutputOption::Preview) {
        // Nothing reaches the user's folder: there is nothing to record.
        Result<DoItOutcome> outcome = DoIt(ws, request);
        if (!outcome)
            return outcome.error();
        recorded.outcome = std::move(*outcome);
        // The notes on removed batch areas go before the run's own notes.
        recorded.outcome.notes.insert(recorded.outcome.notes.begin(), notes.begin(), notes.end());
        return recorded;
    }
    UndoStore store(ChangeRecordsFolder(ws));
    Result<std::unique_ptr<ChangeWriter>> writer = store.Begin(
        ws.CurrentScript().ScriptId, ws.CurrentScript().Name, OptionName(request.option));
    if (!writer)
        return writer.error();
    ChangeWriter* change = writer->get();
    request.beforeWriting =
        [change](const std::string& page, const std::vector<PendingWrite>& writes,
                 PendingFlushes& later) { return change->Record(page, writes, &later); };
    if (!request.recordPieces)
        request.recordPieces = PieceRecorder(ws, change->id());
    WrittenDigests digests(ChangeRecordsFolder(ws) / "digests");
    request.digests = &digests;
    Result<DoItOutcome> outcome = DoIt(ws, request);
    // Digests are kept only for a run that succeeded.
    if (outcome)
        digests.Save();
    // Finish runs before either error is returned, so the record is closed on failure too. DoIt's
    // error is returned before any error from Finish.
    Result<bool> kept = change->Finish(outcome.ok());
    if (!outcome)
        return outcome.error();
    if (!kept)
        return kept.error();
    recorded.outcome = std::move(*outcome);
    recorded.outcome.notes.insert(recorded.outcome.notes.begin(), notes.begin(), notes.end());
    if (*kept)
        recorded.changeId = change->id();
    return recorded;
}

} // namespace pelto
