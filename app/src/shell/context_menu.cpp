#include "shell/runtime.h"

namespace vorrel::shell {
namespace {

// The items a user edits text with, the only ones the page's menu keeps:
// the page is the application, not a site, and the web view's others take
// it elsewhere (Back, Reload, Open Link) or act on it as a document (Copy
// Link with Highlight, Inspect Element), with more in each new web view.
bool is_editing_action(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool keep_editing_items(WebKitContextMenu* menu) {
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  for (GList* l = items; l; l = l->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(l->data);
    if (!webkit_context_menu_item_is_separator(item) && !is_editing_action(webkit_context_menu_item_get_stock_action(item)))
      webkit_context_menu_remove(menu, item);
  }
  g_list_free(items);
  // The separators that stood between removed groups would now lead, trail
  // or double up.
  items = g_list_copy(webkit_context_menu_get_items(menu));
  bool after_item = false;
  for (GList* l = items; l; l = l->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(l->data);
    if (!webkit_context_menu_item_is_separator(item)) {
      after_item = true;
    } else if (!after_item || !l->next || webkit_context_menu_item_is_separator(WEBKIT_CONTEXT_MENU_ITEM(l->next->data))) {
      webkit_context_menu_remove(menu, item);
    }
  }
  g_list_free(items);
  return webkit_context_menu_get_n_items(menu) > 0;
}

}  // namespace vorrel::shell
