#pragma once

// A published property: reads like a plain field (`Button1->Enabled = false;`,
// `if (Edit1->Text == "")`) but lets its control react to a change, or keep the value where it
// really lives (an entry box's text lives in the widget the player types into).

#include <functional>
#include <utility>
#include <vector>

template <typename T>
class Property {
public:
    explicit Property(T initial = T{}) : value_(std::move(initial)) {}
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    Property& operator=(const T& value)
    {
        Set(value);
        return *this;
    }

    operator T() const { return Get(); }
    T Get() const { return read_ ? read_() : value_; }

    void Set(const T& value)
    {
        if (write_)
            write_(value);
        else
            value_ = value;
        for (const auto& changed : changed_)
            changed();
    }

    // Adds a listener, called after every assignment once the value is stored, after those added
    // before it. Painting, the peer's place and state, and tools that watch a control each add
    // their own.
    void OnChange(std::function<void()> changed) { changed_.push_back(std::move(changed)); }

    // Keeps the value elsewhere from now on; the stored value is handed over first.
    void Delegate(std::function<T()> read, std::function<void(const T&)> write)
    {
        write(value_);
        read_ = std::move(read);
        write_ = std::move(write);
    }

    friend bool operator==(const Property& property, const T& value) { return property.Get() == value; }

private:
    T value_;
    std::function<T()> read_;
    std::function<void(const T&)> write_;
    std::vector<std::function<void()>> changed_;
};
