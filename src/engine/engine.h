// The equation engine: check and translate, compile to postfix, evaluate.
//
// Engine errors travel as text in the caller's error string (messages.h); arithmetic faults
// are FloatFault exceptions (fpu.h) that end the running command.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/fpu.h"
#include "engine/messages.h"
#include "engine/observer.h"
#include "engine/postfix.h"

namespace paramcurve {

// The translated text (function names as one-byte codes, "PI" as "P", unary minus as the
// negation code, unary plus dropped), or exactly "Chybny vyraz". An observer learns where each
// character of the translation comes from, or why and where the text was refused.
std::string TranslateExpression(std::string_view text, TCompileObserver* observer = nullptr);

// Reads the token at Position (counted from 1) of a translated text. False, with nothing
// written, when Position lies beyond the end. A number writes Kind '$' (or '#' when the run
// does not convert), Value and Length; any other token writes only Kind, the character itself.
// A number beyond the double range is the overflow fault.
bool ReadToken(std::string_view text, int Position, double& Value, unsigned char& Kind,
               int& Length);

// Compiles an equation text. ErrText becomes empty or the message. Program is written only when
// the whole translated text was read: then it holds the compiled items followed by end markers
// to its last item, and ErrText is empty or, where a "(" is still open, "Chybny vyraz". On any
// other message Program keeps its old items; a fault (a number beyond the double range) leaves
// both Program and ErrText as they were. An observer learns the characters of each item, or
// why and where compiling stopped (for a fault too, before it leaves).
void CompileExpression(std::string_view text, std::string& ErrText, TPostfixProgram& Program,
                       TCompileObserver* observer = nullptr);

// Where the evaluator reads the variable letters: one address a letter, at the letter's slot
// (variableSlot, postfix.h). The plane owns the values.
using TVariableSlots = std::array<const double*, kVariableLetters.size()>;

// Evaluates a compiled program for the slots' current values. ErrText holding a compile message
// on entry is passed through untouched; otherwise it is emptied, then set on failure. An
// observer learns the item that failed (for a fault too, before it leaves).
double EvaluateProgram(const TPostfixProgram& Program, std::string& ErrText,
                       const TVariableSlots& Slots, TEvaluationObserver* observer = nullptr);

// Evaluates Program at each of the Count values of T in Ts (the other slots are read as they
// are), into Out[0..Count-1], with the same bits as EvaluateProgram at each value. True when
// every evaluation gives a value. False when any of them would end in a message or a fault
// (a malformed program included); Out is then meaningless, and which comes first is the scalar
// evaluator's to tell. Nothing is thrown.
bool EvaluateProgramBlock(const TPostfixProgram& Program, const TVariableSlots& Slots,
                          const double* Ts, int Count, double* Out);

double IntPower(double x, std::int32_t n);
std::int32_t Factorial(std::int32_t n);

}  // namespace paramcurve
