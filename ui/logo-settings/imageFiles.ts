// Reading a chosen image: its bytes as a data URL, and its natural size.

export function readFileAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      if (typeof reader.result === "string") resolve(reader.result);
      else reject(new Error("The file could not be read."));
    };
    reader.onerror = () => reject(reader.error ?? new Error("The file could not be read."));
    reader.readAsDataURL(file);
  });
}

export interface ImageSize {
  width: number;
  height: number;
}

/** The natural size of the image at `source`, or null when there is none or it does not load. */
export function measureImage(source: string | null | undefined): Promise<ImageSize | null> {
  if (source === null || source === undefined || source === "") return Promise.resolve(null);
  return new Promise((resolve) => {
    const image = new Image();
    image.onload = () => resolve({ width: image.naturalWidth, height: image.naturalHeight });
    image.onerror = () => resolve(null);
    image.src = source;
  });
}
