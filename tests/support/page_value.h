#pragma once

#include <jsc/jsc.h>

#include <string>
#include <vector>

#include "shell/gobject_owner.h"

namespace quorvin::tests {

// A value that a script in the page gave back, read with JavaScriptCore's own conversions.
class PageValue {
 public:
  explicit PageValue(shell::GObjectOwner<JSCValue> value) : value_(std::move(value)) {}

  std::string text() const;
  double number() const { return jsc_value_to_double(value_.get()); }
  int integer() const { return jsc_value_to_int32(value_.get()); }
  bool boolean() const { return jsc_value_to_boolean(value_.get()); }
  bool isUndefined() const { return jsc_value_is_undefined(value_.get()); }

  PageValue operator[](const char* property) const;
  PageValue operator[](unsigned index) const;
  // The "length" property of an array or a text.
  unsigned length() const;
  // An array of texts.
  std::vector<std::string> texts() const;

 private:
  shell::GObjectOwner<JSCValue> value_;
};

}  // namespace quorvin::tests
