import { lazy, Suspense } from 'react';
import { EventListScreen } from '../../catalog/event/EventListScreen';
import { UnprintedSalesNotice } from '../../sales/journal/UnprintedSalesNotice';
import { SaleHome } from './SaleHome';
import { SaleModuleSelection } from './SaleModuleSelection';
import { WaitingView } from './WaitingView';

// Only terminals that control a register open one before selling: its screen (and the money
// input it brings) loads when first needed.
const CashierOpeningScreen = lazy(() =>
  Promise.all([
    import('../root/otherScreenStyles'),
    import('../../cashier/CashierOpeningScreen'),
  ]).then(([, module]) => ({ default: module.CashierOpeningScreen })),
);

/** Which view of the home a logged-in operator sees. */
export type HomeView = 'registerOpening' | 'saleHome' | 'moduleSelection' | 'eventList';

/**
 * The home's views once a session is known, in one file: moving from one to another never waits
 * for a file.
 */
export function LoggedInHome({ view }: { view: HomeView }) {
  let home;
  if (view === 'registerOpening') {
    home = (
      <Suspense fallback={<WaitingView />}>
        <CashierOpeningScreen />
      </Suspense>
    );
  } else if (view === 'saleHome') home = <SaleHome />;
  else if (view === 'moduleSelection') home = <SaleModuleSelection />;
  else home = <EventListScreen />;
  return (
    <>
      {home}
      <UnprintedSalesNotice />
    </>
  );
}
