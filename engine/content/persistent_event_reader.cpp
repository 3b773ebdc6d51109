/*
 * Reads a persistent event in two steps: its calls go through ReadValue into plain described
 * structs, then into the event with null targets. Each non-zero id is queued on the context, whose
 * ResolveRefs later fills in the target.
 */
#include "engine/content/field_reader.h"

namespace engine::content::detail {

namespace {

struct TargetForm {
    std::int64_t ref = 0;
    BOOST_DESCRIBE_CLASS(TargetForm, (), (ref), (), ())
};

struct StoredCallForm {
    TargetForm target;
    std::string method;
    std::optional<std::string> text;
    BOOST_DESCRIBE_CLASS(StoredCallForm, (), (target, method, text), (), ())
};

struct EventForm {
    std::vector<StoredCallForm> calls;
    BOOST_DESCRIBE_CLASS(EventForm, (), (calls), (), ())
};

}  // namespace

void ReadEvent(const boost::json::value& json, PersistentEvent& out, ReadContext& context) {
    // The stored calls are read in a plain form; each target is set on the event itself once the
    // tree's references are resolved.
    EventForm form;
    ReadValue(json, form, context);
    out.SetTypes(context.Types());
    out.ClearStored();
    for (std::size_t i = 0; i < form.calls.size(); ++i) {
        StoredCallForm& call = form.calls[i];
        const std::size_t index = out.persistentCount();
        out.AddStored({nullptr, std::move(call.method), std::move(call.text)});
        // Id 0, also the result of a missing target, means none: the call stays stored with a null
        // target and Invoke skips it.
        if (call.target.ref == 0) continue;
        // ReadValue has already left these segments; they are entered again because AddRef records
        // the current path.
        context.EnterField("calls");
        context.EnterItem(i);
        // The setter holds the event by reference, so the event must stay at its address until
        // ResolveRefs runs.
        context.AddRef(call.target.ref, [&out, index](core::TableEntry* entry) {
            out.SetTarget(index, dynamic_cast<core::Component*>(entry));
        });
        context.Leave();
        context.Leave();
    }
}

}  // namespace engine::content::detail
