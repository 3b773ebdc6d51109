/*
 * Each creation hook destroys through the object table and touches no member afterwards.
 */
#include "client/scene/editor_only_markers.h"

#include "engine/core/object_table.h"

namespace tamrows::client {

void EditorOnlySceneNode::OnCreated() { Table().DestroyNow(&Owner()); }

void EditorOnlyComponent::OnCreated() { Table().DestroyNow(this); }

}  // namespace tamrows::client
