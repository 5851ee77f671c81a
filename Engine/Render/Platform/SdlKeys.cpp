/*
 * Translates SDL's key codes and mouse buttons into the engine's keys. Runs of neighbouring codes
 * (letters, function keys, digits, the number pad) are worked out by their offset from the first,
 * and the rest go through a switch. Both functions keep no state beyond constant tables and answer
 * EKeys::Invalid for what they don't know, which callers must expect.
 */
#include "Platform/SdlKeys.h"

#include <SDL2/SDL_mouse.h>

FKey BwKeyFromSdlKeycode(const SDL_Keycode Keycode)
{
    // SDL's letter codes are the lower-case ASCII letters, while the engine's keys are named in
    // upper case: SDLK_d is 3 past SDLK_a, which gives "D".
    if (Keycode >= SDLK_a && Keycode <= SDLK_z)
    {
        const char Name[2] = {static_cast<char>('A' + (Keycode - SDLK_a)), '\0'};
        return FKey(Name);
    }
    if (Keycode >= SDLK_F1 && Keycode <= SDLK_F12)
    {
        // Indexed by distance from SDLK_F1, so the order must stay F1 to F12: SDLK_F5 reads entry
        // 4.
        static const FKey FunctionKeys[] = {EKeys::F1, EKeys::F2, EKeys::F3, EKeys::F4,  EKeys::F5,  EKeys::F6,
                                            EKeys::F7, EKeys::F8, EKeys::F9, EKeys::F10, EKeys::F11, EKeys::F12};
        return FunctionKeys[Keycode - SDLK_F1];
    }
    // Entry n is digit n, as SDLK_0 comes first in SDL's run.
    static const FKey Digits[] = {EKeys::Zero, EKeys::One, EKeys::Two,   EKeys::Three, EKeys::Four,
                                  EKeys::Five, EKeys::Six, EKeys::Seven, EKeys::Eight, EKeys::Nine};
    if (Keycode >= SDLK_0 && Keycode <= SDLK_9)
    {
        return Digits[Keycode - SDLK_0];
    }
    static const FKey PadDigits[] = {EKeys::NumPadZero,  EKeys::NumPadOne,  EKeys::NumPadTwo, EKeys::NumPadThree,
                                     EKeys::NumPadFour,  EKeys::NumPadFive, EKeys::NumPadSix, EKeys::NumPadSeven,
                                     EKeys::NumPadEight, EKeys::NumPadNine};
    // SDL numbers the pad from 1 to 9 with 0 after 9, unlike the top row. The pad's 1 therefore
    // reads entry 1 through the added 1, and its 0 is left to the switch.
    if (Keycode >= SDLK_KP_1 && Keycode <= SDLK_KP_9)
    {
        return PadDigits[Keycode - SDLK_KP_1 + 1];
    }
    switch (Keycode)
    {
    case SDLK_KP_0:
        return EKeys::NumPadZero;
    case SDLK_BACKSPACE:
        return EKeys::BackSpace;
    case SDLK_TAB:
        return EKeys::Tab;
    case SDLK_RETURN:
    // Both Enter keys become one, so the game can't tell them apart.
    case SDLK_KP_ENTER:
        return EKeys::Enter;
    case SDLK_PAUSE:
        return EKeys::Pause;
    case SDLK_CAPSLOCK:
        return EKeys::CapsLock;
    case SDLK_ESCAPE:
        return EKeys::Escape;
    case SDLK_SPACE:
        return EKeys::SpaceBar;
    case SDLK_PAGEUP:
        return EKeys::PageUp;
    case SDLK_PAGEDOWN:
        return EKeys::PageDown;
    case SDLK_END:
        return EKeys::End;
    case SDLK_HOME:
        return EKeys::Home;
    case SDLK_LEFT:
        return EKeys::Left;
    case SDLK_UP:
        return EKeys::Up;
    case SDLK_RIGHT:
        return EKeys::Right;
    case SDLK_DOWN:
        return EKeys::Down;
    case SDLK_INSERT:
        return EKeys::Insert;
    case SDLK_DELETE:
        return EKeys::Delete;
    case SDLK_KP_MULTIPLY:
        return EKeys::Multiply;
    case SDLK_KP_PLUS:
        return EKeys::Add;
    // The pad's operators are keys of their own: this minus is Subtract, while the main keyboard's
    // is Hyphen.
    case SDLK_KP_MINUS:
        return EKeys::Subtract;
    case SDLK_KP_PERIOD:
        return EKeys::Decimal;
    case SDLK_KP_DIVIDE:
        return EKeys::Divide;
    case SDLK_NUMLOCKCLEAR:
        return EKeys::NumLock;
    case SDLK_SCROLLLOCK:
        return EKeys::ScrollLock;
    case SDLK_LSHIFT:
        return EKeys::LeftShift;
    case SDLK_RSHIFT:
        return EKeys::RightShift;
    case SDLK_LCTRL:
        return EKeys::LeftControl;
    case SDLK_RCTRL:
        return EKeys::RightControl;
    case SDLK_LALT:
        return EKeys::LeftAlt;
    case SDLK_RALT:
        return EKeys::RightAlt;
    // SDL's GUI keys are the Windows or Command keys, depending on the keyboard.
    case SDLK_LGUI:
        return EKeys::LeftCommand;
    case SDLK_RGUI:
        return EKeys::RightCommand;
    case SDLK_SEMICOLON:
        return EKeys::Semicolon;
    case SDLK_EQUALS:
        return EKeys::Equals;
    case SDLK_COMMA:
        return EKeys::Comma;
    case SDLK_MINUS:
        return EKeys::Hyphen;
    case SDLK_PERIOD:
        return EKeys::Period;
    case SDLK_SLASH:
        return EKeys::Slash;
    // The engine names this key by its shifted character.
    case SDLK_BACKQUOTE:
        return EKeys::Tilde;
    case SDLK_LEFTBRACKET:
        return EKeys::LeftBracket;
    case SDLK_BACKSLASH:
        return EKeys::Backslash;
    case SDLK_RIGHTBRACKET:
        return EKeys::RightBracket;
    case SDLK_QUOTE:
        return EKeys::Apostrophe;
    // FGameWindow::SendKey drops this, so an unknown key never reaches the viewport.
    default:
        return EKeys::Invalid;
    }
}

// Button is SDL's button number, with X1 and X2 as the two side buttons.
FKey BwKeyFromSdlMouseButton(const uint8 Button)
{
    switch (Button)
    {
    case SDL_BUTTON_LEFT:
        return EKeys::LeftMouseButton;
    case SDL_BUTTON_RIGHT:
        return EKeys::RightMouseButton;
    case SDL_BUTTON_MIDDLE:
        return EKeys::MiddleMouseButton;
    case SDL_BUTTON_X1:
        return EKeys::ThumbMouseButton;
    case SDL_BUTTON_X2:
        return EKeys::ThumbMouseButton2;
    default:
        return EKeys::Invalid;
    }
}
