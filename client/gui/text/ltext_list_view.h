#pragma once

#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/simple_list.h"
#include "client/gui/text/ltext.h"

namespace tamrows::client {

// A view that shows a list of localized strings in pooled labels: its authored list's element
// template is a label, optionally with separators between the labels.
class LTextListView : public engine::core::Component {
public:
    SimpleList<LText> list;

    void SetData(const std::vector<korv::localization::LStringPtr>& texts) { list.SetData(texts); }
};
BOOST_DESCRIBE_STRUCT(LTextListView, (), (list))

}  // namespace tamrows::client
