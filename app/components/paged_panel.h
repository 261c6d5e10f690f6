// SPDX-License-Identifier: MIT
#pragma once
// Shows the children of a panel a page at a time, with buttons to turn the pages and a
// "page / pages" label; the buttons and the label go when everything fits on one page.
#include "host/scene/controls.h"
#include "host/scene/graphics.h"

namespace brainory {

class PagedPanel : public host::Component {
 public:
  host::Ref<host::GameObject> panel;
  int pageSize = 14;
  host::Ref<host::Button> prev;
  host::Ref<host::Button> next;
  host::Ref<host::Text> label;
  // Shown only when there is more than one page.
  host::Ref<host::GameObject> pager;

  int Page() const { return page_; }
  int Pages() const;
  // Applies the current page to the panel's children (after the panel was filled again).
  void Refresh();
  void NextPage();
  void PrevPage();
  void ToPage(int page);

 private:
  int page_ = 0;
};

}  // namespace brainory
