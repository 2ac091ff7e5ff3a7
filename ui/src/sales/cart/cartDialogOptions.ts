/** How the sale screens open the coupon and discount dialogs. */
export interface CartDialogOptions {
  title?: string;
  onConfirm?: () => void;
  onCancel?: () => void;
}
