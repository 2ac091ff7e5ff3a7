import { useAppSelector } from '../app/hooks';
import { FeedbackBox } from '../widgets/FeedbackBox';
import { selectPrintWarning } from './printerSlice';

/** The warning the last job printed with ("Pouco papel na impressora."); it blocks nothing. */
export function PaperLowNotice() {
  const warning = useAppSelector(selectPrintWarning);
  if (!warning) return null;
  return <FeedbackBox kind="warning" title="Atenção" message={warning} />;
}
