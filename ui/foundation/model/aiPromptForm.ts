// The form of the AI Rubric Prompt as the session keeps it; its fields belong to that page.

import type { JsonObject } from "../json/jsonValue";

export type AiPromptFormData = JsonObject;
