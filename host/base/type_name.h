// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <typeinfo>

namespace host {

// The readable full name of a run-time type ("vornix::game::QuizGameRound").
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeNameOf(const T& object) {
  return TypeName(typeid(object));
}

}  // namespace host
