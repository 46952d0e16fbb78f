/** The bundled interface face (fonts.css). */
export const INTERFACE_FACE = "Inter Variable";

/** How long the first render waits for the face at most. */
export const FACE_WAIT_MS = 500;

/**
 * Loads the interface face before the first render. Laid out while the face
 * is still loading, every size and weight of text is first set in the
 * fallback faces, each looked up among the system's fonts, which made the
 * first layout several times as long. A face that fails or is slow never
 * holds the start back.
 */
export function loadInterfaceFace(fonts: FontFaceSet | null = document.fonts ?? null, waitMs = FACE_WAIT_MS): Promise<void> {
  if (!fonts) return Promise.resolve();
  let timer: ReturnType<typeof setTimeout> | undefined;
  const waited = new Promise<void>((resolve) => {
    timer = setTimeout(resolve, waitMs);
  });
  const loaded = fonts.load(`14px "${INTERFACE_FACE}"`).then(
    () => undefined,
    () => undefined,
  );
  return Promise.race([loaded, waited]).finally(() => clearTimeout(timer));
}
