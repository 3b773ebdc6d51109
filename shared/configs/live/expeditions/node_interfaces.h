#pragma once

// The faces node kinds show to the Expedition module and the client. A kind derives from the
// interfaces it implements, so the module can find, for example, every close listener of an
// expedition with a type test; the operations of each face come with the node rules.

namespace tamrows::configs {

// A node with a displayable progress (a total and a progress figure).
class IExpeditionNode {
public:
    virtual ~IExpeditionNode() = default;
};

// A node that produces an expedition item; its progress is the number produced.
class IExpeditionItemProducer : public virtual IExpeditionNode {};

// A node that needs expedition items.
class IExpeditionItemConsumer {
public:
    virtual ~IExpeditionItemConsumer() = default;
};

// A node told when its expedition is removed.
class IExpeditionCloseListener {
public:
    virtual ~IExpeditionCloseListener() = default;
};

// A node that adds its own conversions of left-over items when its expedition is removed.
class IExpeditionConversionListener {
public:
    virtual ~IExpeditionConversionListener() = default;
};

// A node that receives module events of type T while it has a progress record.
template <class T>
class IENodeEventListener {
public:
    virtual ~IENodeEventListener() = default;
};

// A node that points at scene objects the client highlights and towards which characters walk.
class IExpeditionTargetSceneObjects {
public:
    virtual ~IExpeditionTargetSceneObjects() = default;
};

}  // namespace tamrows::configs
