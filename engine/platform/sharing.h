#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

// The system clipboard for text. Text that is not valid UTF-8 is refused (logged, false) and
// leaves the clipboard as it was. Main thread.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Puts `text` on the clipboard; false when it was refused or the system failed.
    bool Set(std::string_view text);
    // The clipboard's text ("" when it holds none).
    virtual std::string Get() const = 0;

protected:
    virtual bool Put(const std::string& text) = 0;
};

// A clipboard of the process's own, for headless runs and tests.
class HeadlessClipboard : public Clipboard {
public:
    std::string Get() const override { return text_; }

protected:
    bool Put(const std::string& text) override {
        text_ = text;
        return true;
    }

private:
    std::string text_;
};

// Shares a text through the device's apps. The desktop has no share sheet: it copies the text to
// the clipboard. Text that is not valid UTF-8 is refused (logged, false). Main thread.
class ShareSheet {
public:
    // Shares into `clipboard` (which must outlive the sheet).
    explicit ShareSheet(Clipboard& clipboard) : clipboard_(clipboard) {}
    virtual ~ShareSheet() = default;
    // Shares `text`; false when it was refused.
    bool Share(std::string_view text);
    // Every text shared, in order.
    const std::vector<std::string>& Shared() const { return shared_; }

private:
    Clipboard& clipboard_;
    std::vector<std::string> shared_;
};

// Opens addresses in the system's browser or mail program: http, https and mailto addresses only
// (the scheme in any case, followed by something); any other is refused and logged. Main thread.
class Browser {
public:
    virtual ~Browser() = default;
    // Whether `url` is an address Open takes.
    static bool Openable(std::string_view url);
    // Opens `url`; false when it was refused or the system failed.
    bool Open(std::string_view url);

protected:
    virtual bool Launch(const std::string& url) = 0;
};

// A browser that only records what it was asked to open, for headless runs and tests.
class HeadlessBrowser : public Browser {
public:
    const std::vector<std::string>& Opened() const { return opened_; }

protected:
    bool Launch(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }

private:
    std::vector<std::string> opened_;
};

}  // namespace engine::platform
