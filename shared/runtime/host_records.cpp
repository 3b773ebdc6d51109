/*
 * Builds profile-search queries as trees: each builder starts from an empty model and fills one
 * field, and And and Or nest finished models inside a new one. The six single-value comparisons
 * share WithValue, while the others fill their differently typed fields directly. Nothing is
 * evaluated here; the models only carry the query.
 */
#include "shared/runtime/host_records.h"

namespace korv {
namespace {

using ValueMap = std::map<std::string, SearchValue>;

// The member pointer picks which of the six same-typed maps gets the entry, so passing the wrong
// one still compiles and silently changes the comparison.
SearchProfileInfoModel WithValue(ValueMap SearchProfileInfoModel::*field, const std::string& name,
                                 SearchValue value) {
    SearchProfileInfoModel model;
    (model.*field)[name] = std::move(value);
    return model;
}

}  // namespace

SearchProfileInfoModel SearchProfileInfoModel::Equals(const std::string& field, SearchValue value) {
    return WithValue(&SearchProfileInfoModel::EqualExpressions, field, std::move(value));
}
SearchProfileInfoModel SearchProfileInfoModel::NotEquals(const std::string& field, SearchValue value) {
    return WithValue(&SearchProfileInfoModel::NotEqualsExpressions, field, std::move(value));
}
SearchProfileInfoModel SearchProfileInfoModel::Greater(const std::string& field, SearchValue value) {
    return WithValue(&SearchProfileInfoModel::GreaterThanExpressions, field, std::move(value));
}
SearchProfileInfoModel SearchProfileInfoModel::GreaterEquals(const std::string& field, SearchValue value) {
    return WithValue(&SearchProfileInfoModel::GreaterEqualsExpressions, field, std::move(value));
}
SearchProfileInfoModel SearchProfileInfoModel::Less(const std::string& field, SearchValue value) {
    return WithValue(&SearchProfileInfoModel::LessThanExpressions, field, std::move(value));
}
SearchProfileInfoModel SearchProfileInfoModel::LessEquals(const std::string& field, SearchValue value) {
    return WithValue(&SearchProfileInfoModel::LessEqualsExpressions, field, std::move(value));
}
// An empty list still creates an entry for the field, so the result differs from a default model.
SearchProfileInfoModel SearchProfileInfoModel::In(const std::string& field, std::vector<SearchValue> values) {
    SearchProfileInfoModel model;
    model.InExpressions[field] = std::move(values);
    return model;
}
// The pattern is stored as text without being compiled, so a malformed one raises no error here.
SearchProfileInfoModel SearchProfileInfoModel::Regex(const std::string& field, std::string pattern) {
    SearchProfileInfoModel model;
    model.RegexExpressions[field] = std::move(pattern);
    return model;
}
// Keeps the models in order as separate elements, so two conditions on the same field, such as a
// lower and an upper bound, do not overwrite each other.
SearchProfileInfoModel SearchProfileInfoModel::And(std::vector<SearchProfileInfoModel> models) {
    SearchProfileInfoModel model;
    model.AndExpressions = std::move(models);
    return model;
}
// With an empty list the result equals a default model, the same as And with an empty list.
SearchProfileInfoModel SearchProfileInfoModel::Or(std::vector<SearchProfileInfoModel> models) {
    SearchProfileInfoModel model;
    model.OrExpressions = std::move(models);
    return model;
}

}  // namespace korv
