// Which presses of a button act. The browser counts the presses of one
// multi-click in a click's `detail`: 1 for the first, 2 and up for those
// that follow within the desktop's double-click time, wherever they land.
// A press from the keyboard (Enter, Space) or a script counts 0.
//
// Buttons that delete, clone or store act on the first press alone: by the
// second the list may have moved and put another row under the pointer, or
// the first answer may have come and enabled the button again.
export const pressActs = (detail: number): boolean => detail <= 1;
