export { BusyButton } from './BusyButton';
export { openConfirmDialog } from './confirmDialog';
export { FeedbackBox } from './FeedbackBox';
export { FeedbackPanel } from './FeedbackPanel';
export { LoadingView } from './LoadingView';
export { MoneyInput } from './MoneyInput';
export { QuantityStepper } from './QuantityStepper';
export { ThemeButton } from './ThemeButton';
