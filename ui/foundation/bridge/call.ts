// One way to call a JSON-body command and read its answer: the answer passes
// a reader, and one the reader does not take is refused in one sentence.
// Failures stay the host's sentence.

import { rejectWithText } from "./errorText";
import { invokeCommand, type CommandArgs, type CommandName, type JsonBodyCommand } from "./invoke";

/** The answer's value, or undefined when the answer has the wrong shape. */
export type AnswerReader<T> = (answer: unknown) => T | undefined;

export function unexpectedAnswer(command: CommandName): Promise<never> {
  return rejectWithText(`The program gave an unexpected answer to ${command}.`);
}

export async function call<C extends JsonBodyCommand, T>(command: C, args: CommandArgs<C>, read: AnswerReader<T>): Promise<T> {
  const value = read(await invokeCommand<JsonBodyCommand>(command, args));
  return value === undefined ? unexpectedAnswer(command) : value;
}

export const nothing = (): null => null;
export const text = (answer: unknown): string | undefined => (typeof answer === "string" ? answer : undefined);
export const textOrNull = (answer: unknown): string | null | undefined => (answer === null ? null : text(answer));
