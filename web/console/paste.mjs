// A paste in the field, with no page to paste in (keys.mjs handles the event).

// A pasted line break of any system: CR LF, LF or a lone CR.
const LINE_BREAK = /\r\n|\r|\n/;

// A paste is typed at the field's caret, in place of its selection (the field is the input
// element, or anything with its value, selectionStart and selectionEnd); each line break in
// it is an Enter, and what follows the last one stays in the field to be edited:
// { lines, rest }. A paste of one line is null: the browser inserts it as typed.
export function pastedLines(field, text) {
  if (!LINE_BREAK.test(text)) return null;
  const { value, selectionStart, selectionEnd } = field;
  const typed = value.slice(0, selectionStart) + text + value.slice(selectionEnd);
  const lines = typed.split(LINE_BREAK);
  const rest = lines.pop();
  return { lines, rest };
}
