#pragma once

namespace korv {

// The searchable meta information the server profile keeps beside the modules and stores, as
// text, in the profile's AdditionalInfo when it is stale. The game derives its own class, whose
// fields are what the host can search for and which decides itself when it is stale.
class ProfileMetaInfo {
public:
    virtual ~ProfileMetaInfo() = default;
    // Brings the information up to date; the base clears the stale flag.
    virtual void Update() { _isStale = false; }
    // Whether the stored text must be rewritten; the base answers the stale flag.
    virtual bool IsStale() { return _isStale; }
    // Marks the information stale.
    void ForceStale() { _isStale = true; }

protected:
    bool _isStale = false;
};

}  // namespace korv
