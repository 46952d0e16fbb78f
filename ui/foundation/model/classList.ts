// The class list's old address, still imported by modules that are moving
// into the model; everything else imports ./class-list/classListTypes.
export * from "./class-list/classListTypes";
