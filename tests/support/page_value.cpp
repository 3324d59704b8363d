/*
 * Reads a script's result through JavaScriptCore's conversions. Indexing returns new PageValue
 * objects that each own the property's value, so reads like value["rows"][0].text() chain.
 */
#include "tests/support/page_value.h"

#include <glib.h>

namespace quorvin::tests {

std::string PageValue::text() const {
  g_autofree char* text = jsc_value_to_string(value_.get());
  return text ? text : "";
}

PageValue PageValue::operator[](const char* property) const {
  return PageValue(shell::GObjectOwner<JSCValue>::adopt(jsc_value_object_get_property(value_.get(), property)));
}

PageValue PageValue::operator[](unsigned index) const {
  return PageValue(shell::GObjectOwner<JSCValue>::adopt(jsc_value_object_get_property_at_index(value_.get(), index)));
}

// ToInt32 turns a missing "length" into 0. For ["a","b"] it gives 2, and texts() reads two
// elements.
unsigned PageValue::length() const { return static_cast<unsigned>((*this)["length"].integer()); }

std::vector<std::string> PageValue::texts() const {
  std::vector<std::string> texts;
  const unsigned count = length();
  for (unsigned index = 0; index < count; ++index) texts.push_back((*this)[index].text());
  return texts;
}

}  // namespace quorvin::tests
