#pragma once

// The roots of everything the layout makes: objects, the event handler's type, and components,
// which own what they create.

#include <functional>
#include <string>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

// Every event handler takes the object that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;  // destroys what it owns, last created first
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    virtual const char* ClassName() const = 0;
    const std::vector<TComponent*>& Components() const { return components_; }

    // A component whose work goes on beside its window (a sound playing) says so here: the media
    // system is readied for it as the main window shows, and the work stops as that window
    // closes, before anything is destroyed. Nothing for most.
    virtual bool PlaysMedia() const { return false; }
    virtual void StopWithWindow() {}

    std::string Name;

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};
