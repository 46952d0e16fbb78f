import { useLayoutEffect, useRef } from "react";

/** The latest value, for handlers that must stay the same object between renders. */
export function useLatest<T>(value: T): { readonly current: T } {
  const ref = useRef(value);
  useLayoutEffect(() => {
    ref.current = value;
  });
  return ref;
}
