// The overall feedback's AI prompt on the Grading Tool: made from the record
// and score shown, exported and copied. It belongs to what `key` names (one
// student, one round of grading, one late policy): another key shows none.

import { useState } from "react";

import { showMessage } from "../../../foundation/bridge/messages";
import { copyToClipboard } from "../../../foundation/controls/clipboard";
import { buildFeedbackData, buildFeedbackPrompt, type PromptInput } from "./aiPrompt";

export interface FeedbackPrompt {
  prompt: string;
  generate: () => void;
  exportData: () => void;
  copy: () => Promise<void>;
}

export function useFeedbackPrompt(input: () => PromptInput, key: string): FeedbackPrompt {
  const [made, setMade] = useState({ key: "", text: "" });
  const prompt = made.key === key ? made.text : "";
  const setPrompt = (text: string): void => setMade({ key, text });

  const generate = (): void => {
    const result = buildFeedbackPrompt(input());
    if ("message" in result) {
      void showMessage(result.message);
      setPrompt("");
      return;
    }
    setPrompt(result.prompt);
  };
  const exportData = (): void => {
    try {
      if (buildFeedbackData(input()) === null) {
        void showMessage("Please load a rubric before generating an AI feedback prompt.");
        return;
      }
      const result = buildFeedbackPrompt(input());
      if ("message" in result) {
        void showMessage(result.message);
        return;
      }
      setPrompt(result.prompt);
    } catch (error) {
      console.error("Error exporting AI feedback data:", error);
      void showMessage("Error exporting AI feedback data. Please check the console for details.");
    }
  };
  const copy = async (): Promise<void> => {
    const copied = await copyToClipboard({ text: prompt });
    void showMessage(copied ? "AI feedback prompt copied to clipboard!" : "Unable to copy prompt. Please try again.");
  };
  return { prompt, generate, exportData, copy };
}
