// The text model of the masked-edit field: a fixed-length text laid over a
// mask. '#' in the mask is a slot for one digit; every other mask character is
// a literal that stays in place. Plain C++, no platform code.
#pragma once

#include <cstddef>
#include <string>

namespace hostenv {

class MaskModel {
public:
    static constexpr size_t npos = std::string::npos;
    static constexpr char kSlot = '#';

    explicit MaskModel(std::string mask = std::string());

    const std::string& mask() const { return mask_; }
    size_t length() const { return mask_.size(); }
    bool isSlot(size_t pos) const { return pos < mask_.size() && mask_[pos] == kSlot; }

    // The text with literals in place and `unfilled` in every empty slot:
    // '_' for what the user sees, ' ' for the value a dialog reads.
    std::string text(char unfilled) const;
    std::string value() const { return text(' '); }

    // First slot at or after pos, last slot before pos (npos when none).
    size_t nextSlot(size_t pos) const;
    size_t prevSlot(size_t pos) const;

    // Typing at the caret: a digit fills the first slot at or after the caret
    // (with no slot there, the first empty slot), and the caret moves past it
    // and past the literals that follow. Anything else, or no slot left, is
    // refused (false, nothing changes).
    bool type(size_t& caret, char c);
    // Backspace: empties the last slot before the caret and moves the caret
    // there. False when there is none.
    bool backspace(size_t& caret);
    // Empties every slot in [from, to).
    void clear(size_t from, size_t to);

    // Sets the value from a text. A text as long as the mask whose literals
    // stand in their places is taken position by position (digits fill their
    // slots, anything else leaves a slot empty), so a value read back sets the
    // same value. Any other text gives its digits, in order, to the slots from
    // the first; surplus digits are dropped and the remaining slots are empty.
    void setValue(const std::string& text);

private:
    std::string mask_;
    std::string digits_; // one byte per mask position: a digit, or 0 for empty/literal
};

} // namespace hostenv
