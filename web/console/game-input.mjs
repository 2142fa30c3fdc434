// What the running game has still to read, with no page to read it from (game.mjs hands it
// to the game).

const encoder = new TextEncoder();

// The lines typed or pasted ahead, each to be read as a terminal sends it: UTF-8, ended by a
// line feed. echo(text) shows a line as the game starts to read it.
export class GameInput {
  constructor(echo) {
    this.echo = echo;
    this.lines = [];
    this.line = null; // the bytes of the line being read
    this.offset = 0; // how many of them were read
  }

  push(lines) {
    for (const line of lines) {
      this.lines.push(line + "\n");
    }
  }

  get pending() {
    return this.line !== null || this.lines.length > 0;
  }

  // Takes at most maxBytes of the line being read, never more than the one line. A line is
  // echoed as the game starts to read it, right after its prompt, however far ahead the
  // player typed or pasted it.
  take(maxBytes) {
    if (this.line === null) {
      const text = this.lines.shift();
      this.echo(text);
      this.line = encoder.encode(text);
      this.offset = 0;
    }
    const end = Math.min(this.line.length, this.offset + maxBytes);
    const bytes = this.line.slice(this.offset, end);
    this.offset = end;
    if (end === this.line.length) {
      this.line = null;
    }
    return bytes;
  }
}
