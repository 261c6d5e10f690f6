// SPDX-License-Identifier: MIT
#include "app/components/input_choice.h"

#include <algorithm>
#include <string_view>

namespace brainory {

// Reads a category's type as a comma-separated list and shows the matching option buttons.
// InputsOf trims spaces around each word, skips unknown words and collapses duplicates: "letters,
// images,letters" gives Pictures, then Letters. Show uses that result to switch each button on or
// off.
std::vector<InputKind> InputsOf(const vornix::TaxonomyItem& category) {
  std::vector<InputKind> named;
  std::string_view type = category.type;
  while (!type.empty()) {
    auto comma = type.find(',');
    std::string_view word = type.substr(0, comma);
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    if (word == "images") named.push_back(InputKind::Pictures);
    if (word == "text") named.push_back(InputKind::Text);
    if (word == "letters") named.push_back(InputKind::Letters);
    // Without a comma this was the last word, and the empty view ends the loop.
    type = comma == std::string_view::npos ? std::string_view{} : type.substr(comma + 1);
  }
  std::vector<InputKind> out;
  for (InputKind input : {InputKind::Pictures, InputKind::Text, InputKind::Letters})
    if (std::find(named.begin(), named.end(), input) != named.end()) out.push_back(input);
  if (out.empty()) out.push_back(InputKind::Text);
  return out;
}

void InputChoice::Show(std::shared_ptr<vornix::TaxonomyItem> chosen) {
  category = std::move(chosen);
  if (!category) return;
  if (auto* t = title.get()) t->SetText(category->name);
  auto offered = InputsOf(*category);
  // The index is cast straight to InputKind, so the order of options must follow the enum's
  // values.
  for (std::size_t v = 0; v < options.size(); ++v)
    if (auto* b = options[v].get())
      b->Owner()->SetActive(std::find(offered.begin(), offered.end(), static_cast<InputKind>(v)) != offered.end());
}

}  // namespace brainory
