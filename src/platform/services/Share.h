#pragma once
// Sends a link out of the game: the phone's share sheet, or the clipboard where there is none.
// The app plugs in the device's share; by default a recorder keeps what was sent, so tests can
// read the link a share control made.
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class ShareResult {
    shared,   // a share sheet took it (or is showing it)
    copied,   // it went to the clipboard instead
    failed,   // the device could do neither
};

class ShareBackend {
public:
    virtual ~ShareBackend() = default;
    // `text`: a line to go with the link, in the player's language.
    virtual ShareResult Send(const std::string& text, const std::string& link) = 0;
};

class RecordingShare : public ShareBackend {
public:
    struct Sent {
        std::string text;
        std::string link;
    };
    ShareResult Send(const std::string& text, const std::string& link) override;
    const std::vector<Sent>& sent() const { return sent_; }
    void Clear() { sent_.clear(); }

private:
    std::vector<Sent> sent_;
};

class Share {
public:
    static ShareResult Send(const std::string& text, const std::string& link);
    // nullptr goes back to the recorder.
    static void SetBackend(std::unique_ptr<ShareBackend> backend);
    // The recorder when it is the backend, else nullptr.
    static RecordingShare* recorder();
};

}  // namespace platform
