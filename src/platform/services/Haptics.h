#pragma once
// Short vibration patterns. The app plugs in the device's haptics; by default a recorder keeps
// what was asked, so tests can say "no pulse while vibration is off".
#include <memory>
#include <vector>

namespace platform {

enum class HapticType { Success, Failure, LightImpact, MediumImpact, HeavyImpact };

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    // fallbackToVibrate: a device without patterns gives a plain vibration instead of nothing.
    virtual void Play(HapticType type, bool fallbackToVibrate) = 0;
    virtual void Vibrate() = 0;
};

struct HapticEvent {
    bool plainVibration = false;  // Vibrate() rather than a pattern
    HapticType type = HapticType::LightImpact;
    long long frame = 0;          // frame count of the current scene
};

class RecordingHaptics : public HapticsBackend {
public:
    static constexpr size_t capacity = 4096;  // the last events are kept
    void Play(HapticType type, bool fallbackToVibrate) override;
    void Vibrate() override;
    const std::vector<HapticEvent>& events() const { return events_; }
    void Clear() { events_.clear(); }

private:
    void Record(HapticEvent e);
    std::vector<HapticEvent> events_;
};

class Haptics {
public:
    static void Play(HapticType type, bool fallbackToVibrate = false);
    static void Vibrate();
    // nullptr goes back to the recorder.
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);
    // The recorder when it is the backend, else nullptr.
    static RecordingHaptics* recorder();
};

}  // namespace platform
