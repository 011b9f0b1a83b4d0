/*
 * Passes each share to one backend held for the whole process, which is a recorder until another
 * is set.
 */
#include "platform/services/Share.h"

namespace platform {
namespace {

constexpr size_t kKept = 64;  // the last links are kept

std::unique_ptr<ShareBackend>& Backend() {
    static std::unique_ptr<ShareBackend> backend = std::make_unique<RecordingShare>();
    return backend;
}

}  // namespace

ShareResult RecordingShare::Send(const std::string& text, const std::string& link) {
    if (sent_.size() >= kKept) sent_.erase(sent_.begin());
    sent_.push_back({text, link});
    return ShareResult::copied;
}

ShareResult Share::Send(const std::string& text, const std::string& link) { return Backend()->Send(text, link); }

void Share::SetBackend(std::unique_ptr<ShareBackend> backend) {
    // Null becomes a fresh recorder, so Backend() is not left empty and Send needs no check; an
    // old recorder's list goes with it.
    Backend() = backend ? std::move(backend) : std::make_unique<RecordingShare>();
}

RecordingShare* Share::recorder() { return dynamic_cast<RecordingShare*>(Backend().get()); }

}  // namespace platform
