// What the engine's routines tell an optional observer: where they stood when they stopped.
// Translating, compiling and evaluating take one as a last, defaulted argument; without it they
// do exactly what they do with it, so a place shown to the user always belongs to the step that
// really failed.
//
// Places count the characters of the text as given (one byte each: the panel hands the engine
// one byte per character typed), from 0.
#pragma once

#include <cstdint>
#include <vector>

namespace paramcurve {

// Characters First .. First + Length - 1 of a text. Length 0 is a place between characters:
// the end of the text for a ")" that is missing.
struct TTextSpan {
  int First = 0;
  int Length = 0;
  friend bool operator==(const TTextSpan&, const TTextSpan&) = default;
};

// Why checking, translating or compiling failed, for the hint shown beside the message.
enum class TCompileCause : std::uint8_t {
  None,
  Empty,                 // nothing typed
  Space,                 // a space or another blank
  Character,             // a character outside the equation alphabet
  OperatorFollowed,      // an operator followed by another operator or by ")"
  Point,                 // a decimal point without digits on both sides
  UnknownName,           // letters that are no variable, "PI" or function
  FunctionNeedsBracket,  // a function name not followed by "("
  MissingClose,          // more "(" than ")"
  UnmatchedClose,        // a ")" before its "(", or more ")" than "("
  BadNumber,             // a number with more than one decimal point
  NumberTooLarge,        // a number beyond the double range (the overflow fault)
  TooLong,               // more items than a program holds
};

// Told by TranslateExpression and CompileExpression, which start it afresh.
struct TCompileObserver {
  // Why and where they stopped; None while nothing failed.
  TCompileCause Cause = TCompileCause::None;
  TTextSpan Place;
  // For each character of the translation, the characters of the text it stands for.
  std::vector<TTextSpan> TranslatedPlaces;
  // For each item of the compiled program, the characters it comes from: a number's digits, a
  // variable, a function's name, an operator. Complete when the program is written.
  std::vector<TTextSpan> ItemPlaces;
};

// Told by EvaluateProgram: the item whose test or operation ended the evaluation with a message
// or a fault; -1 while none has, and where the program as a whole is malformed ("Chybný výraz"
// for a value left over, or none).
struct TEvaluationObserver {
  int Item = -1;
};

}  // namespace paramcurve
