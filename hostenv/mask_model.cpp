/*
 * Keeps the digits in a string as long as the mask, so one index addresses a mask character and
 * its digit. Typing and backspace find their slot through nextSlot and prevSlot, which give npos
 * when there is none. Reading lays the digits over a copy of the mask.
 */
#include "mask_model.h"

namespace hostenv {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

// mask_ is declared before digits_, so its size is already known here.
MaskModel::MaskModel(std::string mask) : mask_(std::move(mask)), digits_(mask_.size(), '\0') {}

std::string MaskModel::text(char unfilled) const
{
    std::string out(mask_);
    for (size_t i = 0; i < mask_.size(); ++i)
        if (isSlot(i))
            out[i] = digits_[i] ? digits_[i] : unfilled;
    return out;
}

size_t MaskModel::nextSlot(size_t pos) const
{
    for (size_t i = pos; i < mask_.size(); ++i)
        if (isSlot(i))
            return i;
    return npos;
}

size_t MaskModel::prevSlot(size_t pos) const
{
    // i stays one above the position tested, so the unsigned index stops at 0 without wrapping.
    for (size_t i = pos < mask_.size() ? pos : mask_.size(); i > 0; --i)
        if (isSlot(i - 1))
            return i - 1;
    return npos;
}

bool MaskModel::type(size_t& caret, char c)
{
    if (!IsDigit(c))
        return false;
    size_t slot = nextSlot(caret);
    // Past the last slot (a click to the right of the text puts the caret
    // there): the first empty slot.
    for (size_t i = 0; slot == npos && i < mask_.size(); ++i)
        if (isSlot(i) && !digits_[i])
            slot = i;
    if (slot == npos)
        return false;
    digits_[slot] = c;
    caret = slot + 1;
    // In ####-##-##, a digit put in slot 3 moves the caret to 4, then over the dash to 5.
    while (caret < mask_.size() && !isSlot(caret))
        ++caret;
    return true;
}

bool MaskModel::backspace(size_t& caret)
{
    size_t slot = prevSlot(caret);
    if (slot == npos)
        return false;
    digits_[slot] = '\0';
    caret = slot;
    return true;
}

void MaskModel::clear(size_t from, size_t to)
{
    // Literals need no check: their bytes in digits_ are already 0.
    for (size_t i = from; i < to && i < mask_.size(); ++i)
        digits_[i] = '\0';
}

void MaskModel::setValue(const std::string& text)
{
    digits_.assign(mask_.size(), '\0');
    bool positional = text.size() == mask_.size();
    // With ##:##, "1 :30" matches and leaves slot 1 empty; "12.30" fails at the dot, so its digits
    // go in order and give 12:30.
    for (size_t i = 0; positional && i < mask_.size(); ++i)
        if (!isSlot(i) && text[i] != mask_[i])
            positional = false;
    if (positional) {
        for (size_t i = 0; i < mask_.size(); ++i)
            if (isSlot(i) && IsDigit(text[i]))
                digits_[i] = text[i];
        return;
    }
    size_t slot = nextSlot(0);
    for (char c : text) {
        if (slot == npos)
            break;
        if (IsDigit(c)) {
            digits_[slot] = c;
            slot = nextSlot(slot + 1);
        }
    }
}

} // namespace hostenv
