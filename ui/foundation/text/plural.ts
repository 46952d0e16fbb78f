// Counted words, one rule for every page: "1 criterion", "2 criteria", "0 points".

/** The word for a count: `one` for exactly 1, else `many` (the word and "s" unless given). */
export const pluralWord = (count: number, one: string, many = `${one}s`): string => (count === 1 ? one : many);

/** The count and its word, "1 student" or "3 students". */
export const plural = (count: number, one: string, many?: string): string => `${count} ${pluralWord(count, one, many)}`;

export const criteriaCount = (count: number): string => plural(count, "criterion", "criteria");
